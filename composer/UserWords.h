#pragma once

#include <QString>

namespace velmora {

// The user's own words, which spelling takes as correct: one word a line in
// velmora/palabras.txt of the per-user data folder ($XDG_DATA_HOME, usually ~/.local/share),
// made into a dictionary of their own beside the Spanish one.
namespace UserWords {

QString filePath();
bool contains(const QString& word);
// Adds the word once and makes the user's dictionary again; the list is replaced whole by a file
// of the user's alone (mode 0600), so a failed write leaves the old one, and a list that is a
// symbolic link is not written at all. A word with a blank, a "/" or a line break is no word.
bool add(const QString& word);

} // namespace UserWords

} // namespace velmora
