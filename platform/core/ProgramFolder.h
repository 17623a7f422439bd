#pragma once
#include <QString>

namespace velmora {

// The folder that holds the executable: where "Smyles" and config.ini are looked for.
QString programFolder();

// Points programFolder() elsewhere (tests); an empty path goes back to the executable's folder.
void setProgramFolder(const QString& folder);

} // namespace velmora
