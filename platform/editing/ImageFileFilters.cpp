/*
 * Returns a fixed list of Spanish captions with semicolon-separated patterns. The first entry
 * repeats the patterns of the four after it, so a new type has to be added in both places.
 */
#include "platform/editing/ImageFileFilters.h"

namespace velmora {

QList<FileFilter> imageFileFilters()
{
    return {
        {QStringLiteral("Todos los archivos de imágenes"), QStringLiteral("*.gif;*.jpg;*.jpe;*.bmp;*.png")},
        {QStringLiteral("Imágenes GIF (*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("Imágenes JPG (*.jpg, *.jpe)"), QStringLiteral("*.jpg;*.jpe")},
        {QStringLiteral("Imágenes de mapas de bits (*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("Imágenes PNG (*.png)"), QStringLiteral("*.png")},
    };
}

} // namespace velmora
