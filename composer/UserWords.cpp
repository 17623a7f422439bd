/*
 * Keeps the user's word list in a text file that is read afresh for each question, so no copy in
 * memory can grow stale. add rewrites the file and then builds the dictionary from the same list.
 */
#include "composer/UserWords.h"

#include "platform/editing/SpellingDictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace velmora::UserWords {

namespace {

QStringList readWords()
{
    QFile file(filePath());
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
    // The slash is refused along with white space, since it starts the affix flags in a Hunspell
    // word list.
    static const QRegularExpression notAWord(QStringLiteral("[\\s/]"));
    QStringList words = readWords();
    if (word.isEmpty() || word.contains(notAWord))
        return false;
    if (words.contains(word))
        return true;
    words.append(word);
    QDir().mkpath(QFileInfo(filePath()).path());
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(words.join(QLatin1Char('\n')).toUtf8() + '\n');
    // The dictionary is built only after the new list has replaced the old file.
    return file.commit() && buildUserDictionary(words);
}

} // namespace velmora::UserWords
