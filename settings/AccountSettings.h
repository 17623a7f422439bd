#pragma once

#include <QString>

namespace velmora {

class clsIni;

// The cipher key of the account password when the settings name none.
inline const QString kDefaultCipherKey = QStringLiteral("KorvTund");

// The account of section "datos" as stored, with the password deciphered, the cipher key it
// was stored with, the sender of section "velmora", and whether the password is in the desktop's
// keyring instead (then the password here is empty: it is read from there). Missing keys give
// "-1" for the service, "0" for "ssl" and "Aut", and empty texts for the rest.
struct AccountSettings {
    QString servicioMail;
    QString servidor;
    QString usuario;
    QString password;
    QString puerto;
    QString ssl;
    QString aut;
    QString cipherKey;
    bool passwordInKeyring = false;
    // The copy of sent messages on the IMAP server, signed in to with the same user.
    bool copiaImap = false;
    QString servidorImap;
    QString puertoImap;
    QString sslImap;
    QString nombre;
    QString direccion;
};

// The address mail is sent from: the one stored, or else the one the user name makes (files
// written before the sender had fields of its own keep sending as before).
QString senderAddress(const AccountSettings& account);

// The address a user name stands for at a service: the name itself when it has an "@" or the
// service is not one of the presets, else the name at the preset's mail domain.
QString addressOfUser(const QString& usuario, const QString& servicioMail);

// Reads the whole account from one read of the settings file, so that a send or the dialog
// costs one pass over it however large it has grown.
AccountSettings readAccount(const clsIni& ini, const QString& path_ini);

} // namespace velmora
