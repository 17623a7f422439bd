#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::resgen {

struct GeneratedFile {
    QString path;        // relative to resources/
    QByteArray bytes;
    bool picture;        // a PNG, compared by its pixels rather than its bytes
};

// Every generated resource with the path it has in resources/.
QList<GeneratedFile> generateResources();

// The composer's menu control store as the generator draws it: its first version, and the way
// to start over. The committed one is edited with the menu icons editor, so it is not among the
// files above.
GeneratedFile firstMenuStore();

// Writes the files under the given resources folder; false (and a message) when one cannot be
// written.
bool writeFiles(const QString& resourcesFolder, const QList<GeneratedFile>& files, QString* error);

} // namespace velmora::resgen
