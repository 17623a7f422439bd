#pragma once

#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

namespace velmora {

class cSubclassingThunk;

// The subclassers of the menu windows that a menu control has taken over, keyed by window, in
// order of takeover.
class MenuWindowSubclassers {
public:
    MenuWindowSubclassers();
    ~MenuWindowSubclassers();

    // The subclasser of the window, null when it has not been taken over.
    cSubclassingThunk* find(HWND window) const;
    // The window's subclasser; a new one, the newest, when it has none yet.
    cSubclassingThunk& add(HWND window);
    // Lets the window go: its subclasser detaches and is released.
    void remove(HWND window);
    void clear();

    bool empty() const { return m_entries.empty(); }
    // The window taken over last, 0 when none.
    HWND newest() const { return m_entries.empty() ? 0 : m_entries.back().window; }

private:
    struct Entry {
        HWND window = 0;
        std::unique_ptr<cSubclassingThunk> subclasser;
    };
    std::vector<Entry> m_entries;
};

} // namespace velmora
