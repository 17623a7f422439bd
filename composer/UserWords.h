#pragma once

#include <QString>

namespace velmora {

// The user's own words, which spelling takes as correct: one word a line in
// velmora/palabras.txt of the per-user data folder ($XDG_DATA_HOME, usually ~/.local/share).
namespace UserWords {

QString filePath();
bool contains(const QString& word);
// Adds the word once; the file is replaced whole, so a failed write leaves the old list.
bool add(const QString& word);

} // namespace UserWords

} // namespace velmora
