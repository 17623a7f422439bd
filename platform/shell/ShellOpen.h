#pragma once

#include <QString>

namespace velmora {

// Opens the file with the program the desktop associates with its type, as a double click in
// the file manager would. false when the file does not exist or the desktop refused the request;
// nothing is shown to the user either way.
bool openWithDefaultProgram(const QString& path);

} // namespace velmora
