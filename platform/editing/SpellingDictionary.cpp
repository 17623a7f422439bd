#include "platform/editing/SpellingDictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace velmora {

namespace {
const QString kFolderName = QStringLiteral("qtwebengine_dictionaries");
} // namespace

QString spellingLanguage()
{
    return QStringLiteral("es-ES");
}

QString spellingDictionaryFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINE_DICTIONARIES_PATH");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kFolderName);
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir(QLibraryInfo::path(QLibraryInfo::DataPath)).filePath(kFolderName);
}

bool spellingDictionaryAvailable()
{
    return QFileInfo(QDir(spellingDictionaryFolder()).filePath(spellingLanguage() + QStringLiteral(".bdic"))).isFile();
}

} // namespace velmora
