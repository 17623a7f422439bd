/*
 * Records the messages a window receives by standing in front of its window procedure. The
 * constructor installs the log and keeps the previous procedure, to which each message goes on
 * unless the answer function settles it. Entries stay in order of arrival, also in the filtered
 * lists.
 */
#include "tests/platform/win/MessageLog.h"

#include <algorithm>

using namespace velmora;

MessageLog::MessageLog(HWND hwnd) : hwnd_(hwnd)
{
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(this))));
}

MessageLog::~MessageLog()
{
    // Puts the previous procedure back only while this log is the installed one; otherwise it
    // would cut out a procedure set later.
    if (GetWindowLongA(hwnd_, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(this)))
        SetWindowLongA(hwnd_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

LRESULT MessageLog::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Entry entry{hwnd, message, wParam, lParam};
    // Recorded before answer runs, so settled messages are in the log too, with their original
    // parameters.
    entries_.push_back(entry);
    LRESULT result = 0;
    if (answer && answer(entry, result))
        return result;
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

std::vector<UINT> MessageLog::messages() const
{
    std::vector<UINT> result;
    for (const Entry& e : entries_)
        result.push_back(e.message);
    return result;
}

std::vector<MessageLog::Entry> MessageLog::only(std::initializer_list<UINT> wanted) const
{
    std::vector<Entry> result;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(result), [&](const Entry& e) {
        return std::find(wanted.begin(), wanted.end(), e.message) != wanted.end();
    });
    return result;
}
