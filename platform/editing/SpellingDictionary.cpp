/*
 * Finds the folder that holds the spelling dictionaries, lists the languages present there and
 * compiles the user's words into a dictionary of their own. Every path goes through
 * spellingDictionaryFolder(), which reads the environment at each call. useUserDictionaryFolder()
 * changes that variable, so it has to run before buildUserDictionary() for the words to land in
 * the per-user folder.
 */
#include "platform/editing/SpellingDictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace velmora {

namespace {

const QString kFolderName = QStringLiteral("qtwebengine_dictionaries");
const QString kUserLanguage = QStringLiteral("velmora-palabras");

QString dictionaryFile(const QString& folder, const QString& language)
{
    return QDir(folder).filePath(language + QStringLiteral(".bdic"));
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

QString spellingLanguage()
{
    return QStringLiteral("es-ES");
}

QString spellingDictionaryFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINE_DICTIONARIES_PATH");
    // A variable that is set but empty counts as unset.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kFolderName);
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir(QLibraryInfo::path(QLibraryInfo::DataPath)).filePath(kFolderName);
}

bool spellingDictionaryAvailable()
{
    return QFileInfo(dictionaryFile(spellingDictionaryFolder(), spellingLanguage())).isFile();
}

QStringList spellingLanguages()
{
    QStringList languages{spellingLanguage()};
    if (QFileInfo(dictionaryFile(spellingDictionaryFolder(), kUserLanguage)).isFile())
        languages.append(kUserLanguage);
    return languages;
}

bool buildUserDictionary(const QStringList& words)
{
    const QString converter =
        QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath(QStringLiteral("qwebengine_convert_dict"));
    // Holds the converter's input and is deleted with its content on every return.
    QTemporaryDir source;
    if (!QFileInfo(converter).isExecutable() || !source.isValid())
        return false;
    // The converter cannot make a dictionary of fewer than three words: three that Spanish
    // takes anyway keep it whole.
    const QStringList listed = QStringList{QStringLiteral("de"), QStringLiteral("la"), QStringLiteral("que")} + words;
    // The converter is given only the .dic path and finds the .aff by its base name, so both names
    // must match. The first line of the .dic is the word count: two user words give 5.
    const QString dic = source.filePath(QStringLiteral("palabras.dic"));
    if (!writeText(source.filePath(QStringLiteral("palabras.aff")), QStringLiteral("SET UTF-8\n"))
        || !writeText(dic, QString::number(listed.size()) + QLatin1Char('\n') + listed.join(QLatin1Char('\n')) + QLatin1Char('\n')))
        return false;
    // Made beside the one the engine reads and then put in its place, never read half written.
    const QString target = dictionaryFile(spellingDictionaryFolder(), kUserLanguage);
    // In the same folder as the target, so the final rename stays within one file system.
    const QString made = target + QStringLiteral(".nuevo");
    QProcess convert;
    convert.start(converter, {dic, made});
    // Blocks the caller for up to 30 seconds; a converter that cannot start also ends up here as
    // false.
    const bool converted = convert.waitForFinished(30000) && convert.exitStatus() == QProcess::NormalExit
                           && convert.exitCode() == 0 && QFileInfo(made).isFile();
    if (!converted) {
        QFile::remove(made);
        return false;
    }
    // QFile::rename does not overwrite, so the old dictionary has to go first.
    QFile::remove(target);
    return QFile::rename(made, target);
}

void useUserDictionaryFolder()
{
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DICTIONARIES_PATH") || !spellingDictionaryAvailable())
        return;
    // Resolved before the variable changes, while the folder is still the program's own.
    const QString program = QFileInfo(dictionaryFile(spellingDictionaryFolder(), spellingLanguage())).canonicalFilePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/velmora/") + kFolderName;
    const QString link = dictionaryFile(folder, spellingLanguage());
    // A missing or dangling link has an empty canonical path, so it is made anew, as is one that
    // leads to another file. QFile::link fails on an existing name, hence the removal.
    if (QFileInfo(link).canonicalFilePath() != program) {
        QFile::remove(link);
        if (!QDir().mkpath(folder) || !QFile::link(program, link))
            return;
    }
    // Reached only with the link in place; a later call returns at the first check.
    qputenv("QTWEBENGINE_DICTIONARIES_PATH", QFile::encodeName(folder));
}

} // namespace velmora
