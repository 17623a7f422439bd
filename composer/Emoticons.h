#pragma once

#include <QString>

namespace velmora {

class ImageList;

// Adds every picture file of folder to list under its full path, in name order. Hidden files,
// subfolders and files that are not pictures are left out; a missing folder adds nothing.
void loadEmoticons(ImageList& list, const QString& folder);

} // namespace velmora
