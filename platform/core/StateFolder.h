#pragma once

#include <QString>

namespace velmora {

// The user's state folder of the program: $XDG_STATE_HOME/velmora, or ~/.local/state/velmora.
QString stateFolder();

// The same folder, made when missing and kept to the user alone (0700), so that what the
// program keeps there for a while (a message being written, pictures about to be sent) is
// nobody else's to read or to swap. Empty when it cannot be made.
QString privateStateFolder();

} // namespace velmora
