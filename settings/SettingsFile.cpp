#include "settings/SettingsFile.h"

#include "platform/core/ProgramFolder.h"
#include "settings/AccountSettings.h"
#include "settings/clsIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace velmora {

namespace {

const QString kFileName = QStringLiteral("config.ini");

// Asking for permissions is not enough (they do not stop root, and say nothing of read-only
// mounts): try to make a file.
bool takesNewFiles(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("velmora-XXXXXX")));
    return probe.open();
}

QString optionOrDefault(const clsIni& ini, const QString& path_ini, const QString& key, const QString& fallback)
{
    const QString value = ini.getValue(path_ini, kSectionVelmora, key, QString());
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString settingsFilePath()
{
    const QString folder = programFolder();
    const QString local = QDir(folder).filePath(kFileName);
    if (QFileInfo::exists(local) || takesNewFiles(folder))
        return local;
    const QDir user(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmora"));
    user.mkpath(QStringLiteral("."));
    return user.filePath(kFileName);
}

QString yahooSmtpHost(const clsIni& ini, const QString& path_ini)
{
    return optionOrDefault(ini, path_ini, kKeyServidorYahoo, QStringLiteral("smtp.mail.yahoo.com"));
}

QString gmailSmtpHost(const clsIni& ini, const QString& path_ini)
{
    return optionOrDefault(ini, path_ini, kKeyServidorGmail, QStringLiteral("smtp.gmail.com"));
}

bool optionOn(const clsIni& ini, const QString& path_ini, const QString& key)
{
    return optionOrDefault(ini, path_ini, key, QStringLiteral("1")).trimmed() != QLatin1String("0");
}

bool spellCheckingOption(const clsIni& ini, const QString& path_ini)
{
    return optionOn(ini, path_ini, kKeyRevisarOrtografia);
}

} // namespace velmora
