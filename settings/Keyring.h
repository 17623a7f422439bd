#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace velmora {

// The desktop's secret store (the Secret Service, over the session's D-Bus), where the account
// password is kept when the session has one. Each call answers once, later, on the calling
// thread, and not at all once its context object is gone; a store that has not answered within
// the deadline counts as one that refused.

// Whether the session offers a secret store: a session bus with the Secret Service on it, or
// able to start it.
bool keyringAvailable();

// The name of an account's entry, kept under the service "Velmora": its user and its server.
QString keyringEntry(const QString& usuario, const QString& servidor);

// The password kept under entry; nothing when the store is locked and stays so, lacks the
// entry, or does not answer.
void readFromKeyring(const QString& entry, QObject* context, std::function<void(std::optional<QString>)> done);

// Keeps password under entry, replacing what was there; done is told whether it was kept.
void writeToKeyring(const QString& entry, const QString& password, QObject* context, std::function<void(bool)> done);

// Removes entry, when the store lets it; nobody waits for the answer.
void removeFromKeyring(const QString& entry);

// Tests of a store that does not answer shorten the deadline; 0 gives back the usual one.
void setKeyringDeadlineForTests(int milliseconds);

} // namespace velmora
