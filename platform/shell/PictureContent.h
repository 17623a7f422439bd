#pragma once

#include <QString>

class QIODevice;

namespace velmora {

// Whether the file at path holds a picture of a kind mail readers show (GIF, JPEG, PNG, BMP or
// WebP), judged by its first bytes, whatever its name says.
bool holdsPicture(const QString& path);
// The same for what a device holds from its current position; the position is kept.
bool holdsPicture(QIODevice& device);
// The same judged from a file's first bytes, as already read.
bool holdsPicture(const QByteArray& firstBytes);

// The file a "file:" URL or a plain path names.
QString localFileOf(const QString& location);

} // namespace velmora
