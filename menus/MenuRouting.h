#pragma once

#include "platform/win/Menus.h"
#include "platform/win/WinTypes.h"
#include "subclassing/cSubclassingThunk.h"

#include <QString>
#include <QVector>
#include <optional>

namespace velmora {

class ctxHookMenu;

// What a converted item was before it became owner-drawn.
struct ItemRecord {
    HMENU menu = 0;
    QString text;   // with "&" and the tab before the shortcut text
    UINT fType = 0; // before conversion
    bool bar = false;
    UINT wID = 0;
};

// The selection that the menu windows are placed by: set on WM_MENUSELECT.
struct MenuSelection {
    HMENU popup = 0;       // the menu being opened or browsed
    HMENU menu = 0;        // the menu of the selected item; 0 after a selection in the system menu
    RECT itemRect{};       // the selected item on the screen
    bool rightJustify = false;
    bool reposted = false; // the message went round the queue once already
};

// A menu control's hold on its form: it converts the form's menu bar and every menu that opens
// to owner-drawn items, keeping each item's text and type in an item record (the item data is
// the record's number, from 1), hands the items' measuring and drawing to the control, follows
// the menu loop and the selection, cooperates with the controls of MDI child forms through the
// registered message "InitMenuMsg", and gives every item back its text and type when the form
// is destroyed.
class MenuRouting {
public:
    explicit MenuRouting(ctxHookMenu& control);

    // Attaches to the form: converts its bar and subclasses it (and its MDI client, if any).
    void Init(HWND form);
    // Converts the items of a menu (bar: of a menu bar) that are not owner-drawn yet; a menu of 0
    // only makes the control the current one.
    void pvInitMenu(HMENU menu, bool bar);
    // Gives the items of the menu (0: of every menu) their text and type back and drops their
    // records.
    void pvRestoreMenus(HMENU menu);

    // The form's side of the control's Before; false when the window is not the form's or the
    // MDI client's.
    bool routes(HWND hwnd) const;
    void Before(bool& bHandled, LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // The record numbered itemData, null for none.
    const ItemRecord* pvGetItemRecord(uintptr_t itemData) const;
    int recordCount() const { return static_cast<int>(m_records.size()); }

    HWND formWindow() const { return m_form; }
    HWND frameWindow() const { return m_frame; }
    HMENU barMenu() const { return m_bar; }
    bool menuLoop() const { return m_menuLoop; }
    const MenuSelection& selection() const { return m_selection; }

private:
    uintptr_t pvAddItemRecord(HMENU menu, const QString& text, UINT fType, bool bar, UINT wID);
    HWND pvGetActiveMdiChild() const;
    // The active MDI child's answer, when there is an active child.
    std::optional<LRESULT> sendToMdiChild(UINT uMsg, WPARAM wParam, LPARAM lParam) const;
    void pvTrackSelection(bool& bHandled, LRESULT& lReturn, WPARAM wParam, LPARAM lParam);
    void pvInitMenuMsg(WPARAM wParam, LPARAM lParam);
    void pvDetach();

    ctxHookMenu& m_control;
    HWND m_form = 0;
    HMENU m_bar = 0;
    HWND m_frame = 0;
    bool m_menuLoop = false;
    MenuSelection m_selection;
    std::optional<cSubclassingThunk> m_formSubclasser;
    std::optional<cSubclassingThunk> m_mdiClientSubclasser;
    QVector<ItemRecord> m_records;
};

// The number of the registered message "InitMenuMsg", obtained once.
UINT initMenuMessage();

// Bit of a forwarded WM_MENUSELECT's wParam that says it comes from the frame's control.
constexpr WPARAM kMenuSelectFromFrame = 0x02000000;

} // namespace velmora
