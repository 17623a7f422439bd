#include "settings/AccountSettings.h"

#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

namespace velmora {

AccountSettings readAccount(const clsIni& ini, const QString& path_ini)
{
    const QStringList values = ini.getValues(path_ini, {
        {kSectionDatos, kKeyServicioMail, -1},
        {kSectionDatos, kKeyServidor, QString()},
        {kSectionDatos, kKeyUsuario, QString()},
        {kSectionDatos, kKeyPassword, QString()},
        {kSectionDatos, kKeyPuerto, QString()},
        {kSectionDatos, kKeySsl, 0},
        {kSectionDatos, kKeyAut, 0},
        {kSectionVelmora, kKeyClave, QString()},
        {kSectionVelmora, kKeyCopiaImap, 0},
        {kSectionVelmora, kKeyServidorImap, QString()},
        {kSectionVelmora, kKeyPuertoImap, 143},
        {kSectionVelmora, kKeySslImap, 0},
        {kSectionVelmora, kKeyNombre, QString()},
        {kSectionVelmora, kKeyDireccion, QString()},
        {kSectionVelmora, kKeyPasswordEnLlavero, QString()},
    });
    AccountSettings account;
    account.servicioMail = values[0];
    account.servidor = values[1];
    account.usuario = values[2];
    account.puerto = values[4];
    account.ssl = values[5];
    account.aut = values[6];
    account.cipherKey = values[7].isEmpty() ? kDefaultCipherKey : values[7];
    account.copiaImap = values[8].trimmed() == QLatin1String("1");
    account.servidorImap = values[9];
    account.puertoImap = values[10];
    account.sslImap = values[11];
    account.nombre = values[12];
    account.direccion = values[13];
    account.passwordInKeyring = values[14].trimmed() == QLatin1String("1");
    if (!account.passwordInKeyring)
        account.password = ini.Encriptar(account.cipherKey, values[3], 2);
    return account;
}

QString addressOfUser(const QString& usuario, const QString& servicioMail)
{
    const QString user = usuario.trimmed();
    if (user.isEmpty() || user.contains(QLatin1Char('@')))
        return user;
    // The indexes of the service list: 0 "Yahoo", 1 "Gmail".
    const QString service = servicioMail.trimmed();
    if (service == QLatin1String("0"))
        return user + QStringLiteral("@yahoo.com");
    if (service == QLatin1String("1"))
        return user + QStringLiteral("@gmail.com");
    return user;
}

QString senderAddress(const AccountSettings& account)
{
    const QString stored = account.direccion.trimmed();
    return stored.isEmpty() ? addressOfUser(account.usuario, account.servicioMail) : stored;
}

} // namespace velmora
