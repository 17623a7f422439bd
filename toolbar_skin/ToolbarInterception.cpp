/*
 * Puts message records in front of windows' own procedures and keeps a keyed list of them.
 * ssc_Subclass makes a record, lists it and swaps the window's procedure; zMap_VFunction finds it
 * again and makes it current, and zAddMsg and zDelMsg work on that current record, so a lookup has
 * to come before them. The list holds weak references, because an installed record owns itself and
 * can outlast this object. Releasing asks records to step out and drops their keys.
 */
#include "toolbar_skin/ToolbarInterception.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"
#include "toolbar_skin/EventLog.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace velmora {

namespace {
const QString kClassName = QStringLiteral("cSubclassToolBar");
}

ToolbarInterception::ToolbarInterception(InterceptionHandler* owner) : owner_(owner) {}

bool ToolbarInterception::ssc_Subclass(HWND hwnd, LONG_PTR userValue, InterceptionHandler* owner)
{
    const QString routine = QStringLiteral("ssc_Subclass");
    if (!IsWindow(hwnd)) {
        reportError(routine, QStringLiteral("Invalid window handle"));
        return false;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) {
        reportError(routine, QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    InterceptionHandler* handler = owner ? owner : owner_;
    if (!handler) {
        reportError(routine, QStringLiteral("Callback method not found"));
        return false;
    }
    std::shared_ptr<InterceptionRecord> record;
    try {
        record = std::make_shared<InterceptionRecord>(hwnd, handler, userValue);
    } catch (const std::bad_alloc&) {
        reportError(routine, QStringLiteral("VirtualAlloc failed, error: ") + QString::number(ENOMEM));
        return false;
    }
    std::optional<Collection>& windows = collections_[0];
    if (!windows)
        windows.emplace();
    const QByteArray key = keyOf(hwnd);
    const auto present = std::find_if(windows->begin(), windows->end(),
                                      [&key](const auto& entry) { return entry.first == key; });
    if (present != windows->end()) {
        reportError(routine, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    // The list takes a weak reference, so until install() the local pointer is the record's sole
    // owner, and a failed swap frees the record on return.
    windows->emplace_back(key, record);
    const LONG_PTR previous = SetWindowLongA(
        hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(record.get())));
    if (previous == 0) {
        // The key goes too: it would name a record that no longer exists.
        removeKey(key);
        reportError(routine, QStringLiteral("SetWindowLong failed, error #") + QString::number(EINVAL));
        return false;
    }
    // Gives the record the procedure to pass messages on to and a reference to itself; without
    // that reference it would die at the end of this method while the window still called it.
    record->install(reinterpret_cast<WNDPROC>(previous));
    return true;
}

void ToolbarInterception::addMessage(HWND hwnd, UINT message, int when)
{
    if (!zMap_VFunction(hwnd, 0))
        return;
    // The lookup above has set current_, which zAddMsg works on. With when = 3 both bits are set
    // and the message enters both lists.
    if (when & MSG_BEFORE)
        zAddMsg(message, MSG_BEFORE);
    if (when & MSG_AFTER)
        zAddMsg(message, MSG_AFTER);
}

void ToolbarInterception::zAddMsg(UINT message, MessageWhen list)
{
    const std::shared_ptr<InterceptionRecord> record = alive(current_);
    if (!record)
        return;
    InterceptionRecord::MessageList& entries =
        list == MSG_BEFORE ? record->beforeList() : record->afterList();
    LONG& count = entries[0];
    if (message == ALL_MESSAGES) {
        count = InterceptionRecord::ALL_MESSAGES;
        return;
    }
    if (count == InterceptionRecord::ALL_MESSAGES)
        return; // every message is taken already; a single one would overwrite the count
    if (count >= MSG_ENTRIES) {
        reportError(QStringLiteral("zAddMsg"),
                    QStringLiteral("Message table overflow. Either increase the value of Const "
                                   "MSG_ENTRIES or use ALL_MESSAGES instead of specific message "
                                   "values"));
        return;
    }
    const LONG value = static_cast<LONG>(message);
    // A slot zeroed by zDelMsg is reused before the list grows: with count 2 and entries 15 and 0,
    // adding 20 gives 15 and 20, and the count stays 2.
    for (LONG i = 1; i <= count; ++i) {
        LONG& entry = entries[static_cast<size_t>(i)];
        if (entry == 0) {
            entry = value;
            return;
        }
        if (entry == value)
            return;
    }
    ++count;
    entries[static_cast<size_t>(count)] = value;
}

void ToolbarInterception::zDelMsg(UINT message, MessageWhen list)
{
    const std::shared_ptr<InterceptionRecord> record = alive(current_);
    if (!record)
        return;
    InterceptionRecord::MessageList& entries =
        list == MSG_BEFORE ? record->beforeList() : record->afterList();
    if (message == ALL_MESSAGES) {
        // Old entries stay in the array but lie beyond the count, where they are not read; later
        // additions overwrite them from slot 1.
        entries[0] = 0;
        return;
    }
    // The count is kept, so entries behind the freed one are still reached. With a count of -1 the
    // loop does not run and the list goes on taking every message.
    for (LONG i = 1; i <= entries[0]; ++i) {
        if (entries[static_cast<size_t>(i)] == static_cast<LONG>(message))
            entries[static_cast<size_t>(i)] = 0;
    }
}

std::shared_ptr<InterceptionRecord> ToolbarInterception::zMap_VFunction(HWND hwnd, int kind)
{
    if (kind < 0 || kind >= kRecordKinds) {
        reportError(QStringLiteral("zMap_Vfunction"), QStringLiteral("Invalid thunk type passed"));
        return nullptr;
    }
    const std::optional<Collection>& records = collections_[static_cast<size_t>(kind)];
    if (!records) {
        reportError(QStringLiteral("zMap_VFunction"), QStringLiteral("Thunk hasn't been initialized"));
        return nullptr;
    }
    const QByteArray key = keyOf(hwnd);
    const auto found = std::find_if(records->begin(), records->end(),
                                    [&key](const auto& entry) { return entry.first == key; });
    if (found == records->end()) {
        reportError(QStringLiteral("zMap_VFunction"),
                    QStringLiteral("Thunk type for ID of %1 does not exist").arg(hwnd));
        return nullptr;
    }
    // Set even when the record turns out to be dead; a failed lookup leaves the previous record
    // current.
    current_ = found->second;
    return alive(current_);
}

void ToolbarInterception::releaseOne(HWND hwnd)
{
    if (const std::shared_ptr<InterceptionRecord> record = zMap_VFunction(hwnd, 0)) {
        // The record looks at the flag while the message below passes, so it is set first. If this
        // is called from inside the record's procedure, that message runs at nesting 2 and the
        // record can leave only when the outer one ends.
        record->setReleaseFlag(InterceptionRecord::ReleaseRequested);
        zDelMsg(ALL_MESSAGES, MSG_BEFORE);
        zDelMsg(ALL_MESSAGES, MSG_AFTER);
        // Passing through the procedure at nesting count 1 lets it go.
        SendMessageA(hwnd, WM_NULL, 0, 0);
    }
    removeKey(keyOf(hwnd));
}

void ToolbarInterception::releaseAll()
{
    if (!collections_[0])
        return;
    // A copy, because releaseOne erases from the member list while this loop runs.
    const Collection records = *collections_[0];
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (const std::shared_ptr<InterceptionRecord> record = alive(it->second))
            releaseOne(record->hwnd());
    }
    collections_[0].reset();
    current_.reset();
}

void ToolbarInterception::reportError(const QString& routine, const QString& message)
{
    // For routine ssc_Subclass and "Invalid window handle" the log gets
    // "cSubclassToolBar.ssc_Subclass: Invalid window handle"; the box shows the message with a
    // full stop and has the routine in its title.
    writeErrorEvent(kClassName + '.' + routine + QStringLiteral(": ") + message);
    messageBox(nullptr, message + '.', kMbOk | kMbIconWarning,
               QStringLiteral("Error in ") + kClassName + '.' + routine);
}

QByteArray ToolbarInterception::keyOf(HWND hwnd)
{
    return "h" + QByteArray::number(static_cast<qulonglong>(hwnd));
}

std::shared_ptr<InterceptionRecord> ToolbarInterception::alive(const std::weak_ptr<InterceptionRecord>& record)
{
    // lock() can still succeed for a record that has left its window, as long as someone holds a
    // reference; freed() sorts those out.
    std::shared_ptr<InterceptionRecord> locked = record.lock();
    return locked && !locked->freed() ? locked : nullptr;
}

void ToolbarInterception::removeKey(const QByteArray& key)
{
    if (!collections_[0])
        return;
    std::erase_if(*collections_[0], [&key](const auto& entry) { return entry.first == key; });
}

} // namespace velmora
