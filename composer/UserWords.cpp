#include "composer/UserWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    QStringList words = readWords();
    if (word.isEmpty() || word.contains(QLatin1Char('\n')) || words.contains(word))
        return !word.isEmpty();
    words.append(word);
    QDir().mkpath(QFileInfo(filePath()).path());
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(words.join(QLatin1Char('\n')).toUtf8() + '\n');
    return file.commit();
}

} // namespace velmora::UserWords
