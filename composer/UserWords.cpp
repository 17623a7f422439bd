/*
 * Keeps the user's own words in a UTF-8 text file, one a line, and builds a spelling dictionary
 * from them. Nothing is cached: contains and add read the file afresh on each call.
 */
#include "composer/UserWords.h"

#include "platform/editing/SpellingDictionary.h"
#include "platform/profile/PrivateFileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace velmora::UserWords {

namespace {

QStringList readWords()
{
    QFile file(filePath());
    // A missing file reads as an empty list, so the first add starts one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora/palabras.txt");
}

bool contains(const QString& word)
{
    return readWords().contains(word);
}

bool add(const QString& word)
{
    static const QRegularExpression notAWord(QStringLiteral("[\\s/]"));
    QStringList words = readWords();
    if (word.isEmpty() || word.contains(notAWord))
        return false;
    // A word already listed counts as success, with no write and no rebuild.
    if (words.contains(word))
        return true;
    words.append(word);
    // As the other files the program keeps for the user: never written through a link, replaced
    // whole, the user's alone.
    if (whyNotReplaceable(filePath()))
        return false;
    QDir().mkpath(QFileInfo(filePath()).path());
    const QByteArray text = words.join(QLatin1Char('\n')).toUtf8() + '\n';
    // replacePrivateFile gives a true value on failure, hence the negation; the dictionary is
    // built only once the list is stored.
    return !replacePrivateFile(filePath(), std::string_view(text.constData(), size_t(text.size())), std::nullopt)
           && buildUserDictionary(words);
}

} // namespace velmora::UserWords
