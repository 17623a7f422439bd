#pragma once

#include <QString>

namespace velmora {

// The language the editing surface checks, as the engine names its dictionary file: the file
// must be called exactly this followed by ".bdic", or nothing is checked.
QString spellingLanguage();

// The folder the engine reads dictionaries from, in the engine's own order: the folder named by
// QTWEBENGINE_DICTIONARIES_PATH when that is set, else "qtwebengine_dictionaries" beside the
// executable when it exists, else the one in Qt's data folder.
QString spellingDictionaryFolder();

// Whether that folder holds the language's dictionary; without it spelling stays off.
bool spellingDictionaryAvailable();

} // namespace velmora
