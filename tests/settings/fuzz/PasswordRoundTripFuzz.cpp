// Arbitrary passwords through the whole way of the account password: the check the dialog makes,
// enciphering, writing config.ini, reading it back and deciphering. A password the check lets
// through must come back exactly; one it refuses must be one that would not.
#include "platform/profile/ProfileDocument.h"
#include "platform/profile/Windows1252.h"
#include "settings/clsIni.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {
// clsIni reports failures in a message box; here no write may fail, so one that does is a finding.
int messageBox(QWidget*, const QString&, int, const QString&)
{
    __builtin_trap();
}
} // namespace velmora

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// What reading the stored bytes back and deciphering them gives, found without the file: the
// value as the profile document holds it.
bool wouldComeBack(const velmora::clsIni& ini, const QString& key, const QString& password)
{
    if (!velmora::charactersOutsideWindows1252(password).isEmpty())
        return false;
    const QByteArray stored = velmora::toWindows1252(ini.Encriptar(key, password, 1));
    const std::string_view bytes(stored.constData(), static_cast<size_t>(stored.size()));
    if (!velmora::ProfileDocument::canHoldValue(bytes))
        return false;
    velmora::ProfileDocument document;
    document.setValue("datos", "password", bytes);
    const auto read = velmora::ProfileDocument(document.bytes()).value("datos", "password");
    return read && ini.Encriptar(key, velmora::fromWindows1252(QByteArray::fromStdString(*read)), 2) == password;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("config.ini"));
    static const QString keys[] = {QStringLiteral("KorvTund"), QStringLiteral("K"), QStringLiteral("ñ€\x7f")};
    if (size < 1)
        return 0;
    const QString& key = keys[data[0] % 3];
    // The rest as UTF-16 code units, at most what the file keeps of a value.
    QString password;
    for (size_t i = 1; i + 1 < size && password.size() < velmora::clsIni::kMaxValueLength; i += 2)
        password += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

    const velmora::clsIni ini;
    const bool storable = ini.unstorableCharacters(key, password).isEmpty();
    check(storable == wouldComeBack(ini, key, password));
    if (!storable)
        return 0;
    check(ini.writeValues(path, QStringLiteral("datos"), {{QStringLiteral("password"), ini.Encriptar(key, password, 1)}}));
    const QString stored = ini.getValue(path, QStringLiteral("datos"), QStringLiteral("password"), QString());
    check(ini.Encriptar(key, stored, 2) == password);
    return 0;
}
