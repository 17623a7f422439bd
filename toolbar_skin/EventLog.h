#pragma once

class QString;

namespace velmora {

// An error entry in the system log, which stands in for the application's event log.
void writeErrorEvent(const QString& text);

} // namespace velmora
