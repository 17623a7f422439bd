#pragma once

#include <QString>

namespace velmora {

class ImageList;

// Adds every picture file of folder to list under its full path, in name order. Hidden files,
// subfolders and files that are not pictures are left out; a missing folder adds nothing.
void loadEmoticons(ImageList& list, const QString& folder);

// What an emoticon stands for in text (its pictures' alt text): the face of the known
// emoticons (":-)" for "sonrisa.png"), the file's name in parentheses for any other.
QString emoticonText(const QString& path);

} // namespace velmora
