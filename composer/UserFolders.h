#pragma once

#include <QString>

namespace velmora {

// Where the program keeps what is the user's: the state folder for what outlives a run but is
// no document ($XDG_STATE_HOME/velmora, usually ~/.local/state/velmora), the data folder for the
// user's mail ($XDG_DATA_HOME/velmora, usually ~/.local/share/velmora).
QString userStateFolder();
QString userDataFolder();

// The Maildir folders of sent messages and of drafts, in the data folder.
QString sentFolder();
QString draftsFolder();

// Where the pictures and attachments of opened messages are taken out to, in the state folder;
// made private to the user (0700) when missing; empty when it cannot be made so (a link,
// another user's folder), and then nothing is to be kept there.
QString openedMessagesFolder();
// Where the web pictures fetched for a send are kept while it runs, in the state folder; private
// to the user, or empty, as above.
QString fetchedPicturesFolder();

} // namespace velmora
