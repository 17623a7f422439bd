#pragma once

#include <QImage>
#include <QString>

namespace velmora {

// The icon of the file's type from the desktop's icon theme, size x size pixels: the type is
// recognised from the file's contents and name, and a type without an icon of its own gets its
// family's ("text", "image", ...) or the generic file icon. Never null.
QImage fileTypeIcon(const QString& path, int size = 16);

} // namespace velmora
