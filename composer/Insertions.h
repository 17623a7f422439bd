#pragma once

#include "platform/editing/HtmlDocument.h"

#include <QString>

namespace velmora {

class ImageList;

// An empty table of `columns` equal columns and `rows` rows across the full width, each cell
// holding a non-breaking space so that it shows.
QString tableMarkup(int columns, int rows);

// Puts that table in place of the selection. Fewer than one column or row inserts nothing.
void InsertTable(HtmlDocument* document, int columns, int rows, HtmlDocument::Callback<bool> done = {});

// The emoticon `number` (1-based) of the list as a picture at the selection: its source is the
// emoticon's file, so that delivery embeds it like any other local picture, and its alt text
// the emoticon's face, which readers show in place of the picture.
void insertEmoticon(HtmlDocument* document, const ImageList& emoticons, int number,
                    HtmlDocument::Callback<bool> done = {});

} // namespace velmora
