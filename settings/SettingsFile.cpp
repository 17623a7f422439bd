#include "settings/SettingsFile.h"

#include "platform/core/ProgramFolder.h"
#include "settings/AccountSettings.h"
#include "settings/clsIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

const QString kFileName = QStringLiteral("config.ini");

// Asking for permissions is not enough (they do not stop root, and say nothing of read-only
// mounts): try to make a file.
bool takesNewFiles(const QString& folder)
{
    // The probe deletes its file when it goes out of scope, so the folder is left as it was.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("velmora-XXXXXX")));
    return probe.open();
}

// Whether a file or folder is the user's (or, for the folder, the system's) and no one else may
// change it: another who could would choose the server that the user's password goes to.
bool isUsersAlone(const QString& path, bool systemMayOwn)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    const bool owned = status.st_uid == ::geteuid() || (systemMayOwn && status.st_uid == 0);
    // A link's own mode means nothing: only its owner may change it.
    return owned && (S_ISLNK(status.st_mode) || (status.st_mode & (S_IWGRP | S_IWOTH)) == 0);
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
    if (isUsersAlone(folder, true)) {
        // A link is judged as itself: one the user made is refused when written through.
        const bool exists = QFileInfo(local).exists() || QFileInfo(local).isSymLink();
        if (exists ? isUsersAlone(local, false) : takesNewFiles(folder))
            return local;
    }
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
