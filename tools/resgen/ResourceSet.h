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

// Writes them under the given resources folder; false (and a message) when a file cannot be
// written.
bool writeResources(const QString& resourcesFolder, QString* error);

} // namespace velmora::resgen
