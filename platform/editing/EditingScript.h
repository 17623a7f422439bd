#pragma once
#include <QString>

namespace velmora {

// The program's own script inside the edited document, run in the application script world at
// the creation of every document: it forwards the document's events to the web channel object
// "velmoraDocument" and offers the editing operations as window.velmoraEditor.
QString editingScript();

// The name under which the document object is published on the web channel.
QString editingChannelObjectName();

} // namespace velmora
