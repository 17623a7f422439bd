#pragma once

#include "platform/win/WinTypes.h"
#include "toolbar_skin/InterceptionHandler.h"
#include "toolbar_skin/InterceptionRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

// The message interception of a toolbar skinner, independent of the general subclassing
// classes: per window, a record whose procedure offers the listed messages to the owner's
// handler before and after the window's own procedure. Errors are written to the event log and
// shown in a warning box, in the skinner's name.
class ToolbarInterception {
public:
    static constexpr int MSG_ENTRIES = InterceptionRecord::MSG_ENTRIES;
    static constexpr UINT ALL_MESSAGES = static_cast<UINT>(InterceptionRecord::ALL_MESSAGES);

    // Which list of a record; the add-message "when" is a combination of the two.
    enum MessageWhen : int { MSG_BEFORE = 1, MSG_AFTER = 2, MSG_BEFORE_AND_AFTER = 3 };

    // owner: the handler used when ssc_Subclass is given none (the skinner itself).
    explicit ToolbarInterception(InterceptionHandler* owner);
    // Records outlive the object: they keep passing messages without calling anybody.
    ~ToolbarInterception() = default;

    // Makes the record and puts its procedure in front of the window's.
    bool ssc_Subclass(HWND hwnd, LONG_PTR userValue, InterceptionHandler* owner = nullptr);
    // Adds the message to the window's before list (bit 0 of when) and after list (bit 1).
    void addMessage(HWND hwnd, UINT message, int when);
    // One message into the current record's list; ALL_MESSAGES selects every message.
    void zAddMsg(UINT message, MessageWhen list);
    // ALL_MESSAGES empties the current record's list; another message frees its entry.
    void zDelMsg(UINT message, MessageWhen list);
    // The record of the window (kind 0 for windows; kinds 1 and 2 are never filled), made the
    // current one; null when it does not exist or is no longer alive.
    std::shared_ptr<InterceptionRecord> zMap_VFunction(HWND hwnd, int kind);
    // The window's record lets go (when no message is inside it) and its key goes.
    void releaseOne(HWND hwnd);
    // Every record, from the last made to the first; then the collection goes.
    void releaseAll();

    // What the skinner shows and logs: "cSubclassToolBar." + routine + ": " + message.
    static void reportError(const QString& routine, const QString& message);

private:
    using Collection = std::vector<std::pair<QByteArray, std::weak_ptr<InterceptionRecord>>>;
    static constexpr int kRecordKinds = 3;

    static QByteArray keyOf(HWND hwnd);
    static std::shared_ptr<InterceptionRecord> alive(const std::weak_ptr<InterceptionRecord>& record);
    void removeKey(const QByteArray& key);

    InterceptionHandler* owner_;
    std::array<std::optional<Collection>, kRecordKinds> collections_;
    std::weak_ptr<InterceptionRecord> current_;
};

} // namespace velmora
