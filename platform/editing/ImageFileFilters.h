#pragma once

#include "platform/dialogs/Dialogs.h"

#include <QList>

namespace velmora {

// The picture types that the editing surface shows, as an open-file dialog lists them: all of
// them first, then one entry per type.
QList<FileFilter> imageFileFilters();

} // namespace velmora
