/*
 * Keeps one subclasser for each menu window taken over, in a list whose order tells which window
 * is newest. Entries leave the list before they are detached, so a call that comes back during the
 * detaching no longer finds them.
 */
#include "menus/MenuWindowSubclassers.h"

#include "subclassing/cSubclassingThunk.h"

#include <algorithm>

namespace velmora {

// Defined here, where cSubclassingThunk is a complete type, as unique_ptr needs that to destroy
// one.
MenuWindowSubclassers::MenuWindowSubclassers() = default;
MenuWindowSubclassers::~MenuWindowSubclassers() = default;

cSubclassingThunk* MenuWindowSubclassers::find(HWND window) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [window](const Entry& e) { return e.window == window; });
    return it == m_entries.end() ? nullptr : it->subclasser.get();
}

cSubclassingThunk& MenuWindowSubclassers::add(HWND window)
{
    if (cSubclassingThunk* known = find(window))
        return *known;
    m_entries.push_back({window, std::make_unique<cSubclassingThunk>()});
    // The reference outlives growth of the list, because the subclasser itself is on the heap.
    return *m_entries.back().subclasser;
}

void MenuWindowSubclassers::remove(HWND window)
{
    // Taken out first: the subclasser may be running the call that lets its window go.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [window](const Entry& e) { return e.window == window; });
    if (it == m_entries.end())
        return;
    std::unique_ptr<cSubclassingThunk> subclasser = std::move(it->subclasser);
    m_entries.erase(it);
    subclasser->Unsubclass();
}

void MenuWindowSubclassers::clear()
{
    std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    for (Entry& entry : entries)
        entry.subclasser->Unsubclass();
}

} // namespace velmora
