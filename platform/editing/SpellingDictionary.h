#pragma once

#include <QString>
#include <QStringList>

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

// The languages to check: spellingLanguage(), and the user's own words when their dictionary
// is in the folder.
QStringList spellingLanguages();

// Makes the user's dictionary of the words, beside the Spanish one, with Qt's converter; false
// when the folder takes no files or the converter is missing or fails.
bool buildUserDictionary(const QStringList& words);

// Before the engine starts: unless QTWEBENGINE_DICTIONARIES_PATH names a folder already, points
// the engine at velmora/qtwebengine_dictionaries in the per-user data folder, which holds a link
// to the program's Spanish dictionary and the user's own words. Without the program's
// dictionary nothing changes.
void useUserDictionaryFolder();

} // namespace velmora
