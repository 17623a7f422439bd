/*
 * Turns the menu items of a form into owner-drawn ones and routes the form's menu messages to the
 * control or to the active MDI child. Init subclasses the form and its MDI client; from then on
 * Before converts popups as they open and bars as they appear or change, and puts everything back
 * on WM_NCDESTROY. An item's data is a one-based index into the record list, which ties
 * conversion, painting and restoring together. A child that answers 1 to the registered message
 * has taken the job, and the frame then skips its own part.
 */
#include "menus/MenuRouting.h"

#include "menus/ctxHookMenu.h"
#include "menus/mdGlobals.h"
#include "platform/controls/OwnerDrawItems.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowQueries.h"

#include <QByteArray>

namespace velmora {

namespace {

// In bytes, with room for the terminator, so at most 1023 bytes of an item's text are kept.
constexpr int kTextCapacity = 1024;

// The wParam values of "InitMenuMsg".
constexpr WPARAM kConvertPopup = 0;
constexpr WPARAM kConvertBar = 1;
constexpr WPARAM kExitMenuLoop = 2;
constexpr WPARAM kEnterMenuLoop = 3;
// Sent right after an accepted kEnterMenuLoop: this one's lParam is the frame's window, the
// other's is the frame's bar.
constexpr WPARAM kFrameWindow = 4;

} // namespace

UINT initMenuMessage()
{
    // The system gives the same number for the same name wherever it is registered, which lets the
    // controls of different forms understand each other.
    static const UINT message = RegisterWindowMessageA("InitMenuMsg");
    return message;
}

MenuRouting::MenuRouting(ctxHookMenu& control)
    : m_control(control)
{
}

void MenuRouting::Init(HWND form)
{
    pvDetach();
    m_form = form;
    m_bar = GetMenu(form);
    // Both subclassers are created even for a form without an MDI client, because Before ignores
    // all messages unless both exist.
    m_formSubclasser.emplace();
    m_mdiClientSubclasser.emplace();
    m_control.pvRefreshLook();
    m_formSubclasser->AddBeforeMsgs({WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM, WM_MDISETMENU, WM_NCCALCSIZE,
                                     WM_MENUSELECT, WM_SYSCOLORCHANGE, WM_NCDESTROY, initMenuMessage(),
                                     WM_ENTERMENULOOP, WM_EXITMENULOOP});
    m_formSubclasser->Subclass(form, m_control, true);
    if (const HWND client = FindWindowExA(form, 0, "MDIClient", nullptr)) {
        m_mdiClientSubclasser->AddBeforeMsgs({WM_MDISETMENU});
        m_mdiClientSubclasser->Subclass(client, m_control, true);
    }
}

void MenuRouting::pvDetach()
{
    if (m_formSubclasser)
        m_formSubclasser->Unsubclass();
    if (m_mdiClientSubclasser)
        m_mdiClientSubclasser->Unsubclass();
}

bool MenuRouting::routes(HWND hwnd) const
{
    // The test for 0 keeps a null window from matching a subclasser that holds no window.
    return hwnd != 0 && ((m_formSubclasser && hwnd == m_formSubclasser->hwnd())
                         || (m_mdiClientSubclasser && hwnd == m_mdiClientSubclasser->hwnd()));
}

uintptr_t MenuRouting::pvAddItemRecord(HMENU menu, const QString& text, UINT fType, bool bar, UINT wID)
{
    m_records.append({menu, text, fType, bar, wID});
    // The size after appending is the new record's number: the first record gets 1, which leaves 0
    // free to mean no record.
    return static_cast<uintptr_t>(m_records.size());
}

const ItemRecord* MenuRouting::pvGetItemRecord(uintptr_t itemData) const
{
    // With 3 records, 3 maps to index 2, while 0 and 4 give null.
    if (itemData == 0 || itemData > static_cast<uintptr_t>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<qsizetype>(itemData - 1)];
}

HWND MenuRouting::pvGetActiveMdiChild() const
{
    if (!m_mdiClientSubclasser || !m_mdiClientSubclasser->hwnd())
        return 0;
    // Asked through the original window procedure, so the query does not come back through this
    // control's own hook.
    return static_cast<HWND>(m_mdiClientSubclasser->CallOrigWndProc(WM_MDIGETACTIVE, 0, 0).value_or(0));
}

std::optional<LRESULT> MenuRouting::sendToMdiChild(UINT uMsg, WPARAM wParam, LPARAM lParam) const
{
    const HWND child = pvGetActiveMdiChild();
    if (!child)
        return std::nullopt;
    return SendMessageA(child, uMsg, wParam, lParam);
}

void MenuRouting::pvInitMenu(HMENU menu, bool bar)
{
    if (menu != 0) {
        // The active child gets the menu first. If it answers 1, neither the conversion nor the
        // change of current control happens here; with no child the answer counts as 0.
        const bool childTookIt =
            sendToMdiChild(initMenuMessage(), menu == m_bar ? kConvertBar : kConvertPopup,
                           static_cast<LPARAM>(menu))
                .value_or(0) == 1;
        if (childTookIt)
            return;
        QByteArray text(kTextCapacity, '\0');
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOA info;
            info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_DATA;
            info.dwTypeData = text.data();
            // Set again for each item, because the call replaces it with the length of the text it
            // found.
            info.cch = kTextCapacity;
            if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), 1, &info))
                continue;
            // An item that is owner-drawn already keeps its data, so a menu opened many times does
            // not gather a new record for each opening.
            if (!(info.fType & MFT_OWNERDRAW)) {
                const int length = std::min<int>(static_cast<int>(info.cch), kTextCapacity - 1);
                info.dwItemData = pvAddItemRecord(menu, QString::fromUtf8(text.constData(), length), info.fType, bar,
                                                  info.wID);
            }
            MENUITEMINFOA converted;
            converted.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA;
            // Right justification and the separator bit carry over because they still affect
            // layout; the full old type is kept in the record.
            converted.fType = (info.fType & (MFT_RIGHTJUSTIFY | MFT_SEPARATOR)) | MFT_OWNERDRAW;
            converted.dwItemData = info.dwItemData;
            SetMenuItemInfoA(menu, static_cast<UINT>(i), 1, &converted);
        }
    }
    mdGlobals::setCurrentMenuControl(&m_control);
}

void MenuRouting::pvRestoreMenus(HMENU menu)
{
    // The index moves on only past records that stay, since a removal brings the next record to
    // the same index.
    for (qsizetype i = 0; i < m_records.size();) {
        const ItemRecord& record = m_records[i];
        if (menu != 0 && menu != record.menu) {
            ++i;
            continue;
        }
        QByteArray text = record.text.toUtf8();
        MENUITEMINFOA info;
        info.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_DATA;
        // Records are made only for items that were not owner-drawn, so the old type also takes
        // the owner-draw bit away.
        info.fType = record.fType;
        info.dwTypeData = text.data();
        info.cch = static_cast<UINT>(text.size());
        info.dwItemData = 0;
        SetMenuItemInfoA(record.menu, record.wID, 0, &info);
        // The record reference points into the list and must not be used after this.
        m_records.removeAt(i);
    }
}

void MenuRouting::Before(bool& bHandled, LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_formSubclasser || !m_mdiClientSubclasser)
        return;
    switch (uMsg) {
    case WM_SYSCOLORCHANGE:
        m_control.pvRefreshLook();
        return;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
        // A wParam of 0 means the message is about a menu; other values name a child control of
        // the form, whose message passes on untouched.
        if (wParam != 0)
            return;
        // The child is asked first because it may have converted the item, and a record number has
        // meaning only for the control that gave it out.
        bool taken = sendToMdiChild(uMsg, wParam, lParam).value_or(0) != 0;
        if (!taken) {
            taken = uMsg == WM_MEASUREITEM
                        ? m_control.pvMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))
                        : m_control.pvDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        }
        if (taken) {
            bHandled = true;
            lReturn = 1;
        }
        return;
    }
    case WM_NCDESTROY:
        pvRestoreMenus(0);
        m_control.pvFormDestroyed();
        m_formSubclasser->Unsubclass();
        m_mdiClientSubclasser->Unsubclass();
        // Cleared so that the control of a destroyed form does not remain the current one.
        mdGlobals::setCurrentMenuControl(nullptr);
        return;
    case WM_NCCALCSIZE:
        // A bar can be attached after Init. Once one is known, later frame calculations do not
        // look for it again.
        if (m_bar == 0) {
            m_bar = GetMenu(m_form);
            if (m_bar != 0)
                pvInitMenu(m_bar, true);
        }
        return;
    case WM_INITMENUPOPUP: {
        // The form prepares the menu's items first; they are converted as the form left them.
        const cSubclassingThunk& subclasser = hwnd == m_form ? *m_formSubclasser : *m_mdiClientSubclasser;
        lReturn = subclasser.CallOrigWndProc(uMsg, wParam, lParam).value_or(0);
        // The original procedure has run already; marking the message handled keeps it from
        // running a second time.
        bHandled = true;
        pvInitMenu(static_cast<HMENU>(wParam), false);
        return;
    }
    case WM_MENUSELECT:
        pvTrackSelection(bHandled, lReturn, wParam, lParam);
        return;
    case WM_MDISETMENU:
        // Setting the same bar again needs no work. For another one, the old items are restored
        // before m_bar changes, and the message stays unhandled so that the window still performs
        // the switch.
        if (static_cast<HMENU>(wParam) == m_bar)
            return;
        pvRestoreMenus(0);
        m_bar = static_cast<HMENU>(wParam);
        pvInitMenu(m_bar, true);
        return;
    case WM_ENTERMENULOOP:
        // When the child accepts the loop it needs both the frame's bar and its window to place
        // menus, and this control's own m_menuLoop stays as it was.
        if (sendToMdiChild(initMenuMessage(), kEnterMenuLoop, static_cast<LPARAM>(m_bar)).value_or(0) == 1) {
            SendMessageA(pvGetActiveMdiChild(), initMenuMessage(), kFrameWindow, static_cast<LPARAM>(m_form));
            bHandled = true;
            lReturn = 1;
            return;
        }
        m_menuLoop = true;
        return;
    case WM_EXITMENULOOP:
        if (sendToMdiChild(initMenuMessage(), kExitMenuLoop, 0).value_or(0) == 1) {
            bHandled = true;
            lReturn = 1;
            return;
        }
        m_menuLoop = false;
        return;
    default:
        if (uMsg == initMenuMessage()) {
            pvInitMenuMsg(wParam, lParam);
            bHandled = true;
            // Sent for unknown wParam values too; 1 is the answer that the sending control takes
            // as acceptance.
            lReturn = 1;
        }
        return;
    }
}

void MenuRouting::pvInitMenuMsg(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kConvertPopup:
        pvInitMenu(static_cast<HMENU>(lParam), false);
        break;
    case kConvertBar:
        pvInitMenu(static_cast<HMENU>(lParam), true);
        break;
    case kExitMenuLoop:
        m_menuLoop = false;
        break;
    case kEnterMenuLoop:
        m_menuLoop = true;
        // The sender's bar replaces this form's own, so that pvTrackSelection recognises
        // selections forwarded from the frame's bar.
        m_bar = static_cast<HMENU>(lParam);
        break;
    case kFrameWindow:
        m_frame = static_cast<HWND>(lParam);
        break;
    default:
        break;
    }
}

void MenuRouting::pvTrackSelection(bool& bHandled, LRESULT& lReturn, WPARAM wParam, LPARAM lParam)
{
    const MenuWindowSubclassers& windows = m_control.menuWindows();
    if (!windows.empty() && !IsWindowVisible(windows.newest()) && !m_selection.reposted) {
        // The newest menu window is not shown yet: its rectangles come once it is.
        m_selection.reposted = true;
        PostMessageA(m_form, WM_MENUSELECT, wParam, lParam);
        bHandled = true;
        lReturn = 0;
        return;
    }
    // Lets the next selection go round the queue once as well.
    m_selection.reposted = false;

    const auto menu = static_cast<HMENU>(lParam);
    const int item = LOWORD(wParam);
    m_selection.popup = GetSubMenu(menu, item);
    // An item without a submenu stands for the menu that it lies in.
    if (m_selection.popup == 0)
        m_selection.popup = menu;
    if (HIWORD(wParam) & MF_SYSMENU) {
        m_selection.menu = 0;
    } else {
        HWND window = windows.newest();
        // A bar item lies in the window that owns the bar: the frame for a forwarded message,
        // otherwise the form. Items of popups lie in the newest menu window.
        if (menu == m_bar)
            window = (wParam & kMenuSelectFromFrame) ? m_frame : m_form;
        RECT rect;
        // When the query fails, the previous rectangle stays in place.
        if (GetMenuItemRect(window, menu, static_cast<UINT>(item), &rect))
            m_selection.itemRect = rect;
        MENUITEMINFOA info;
        info.fMask = MIIM_FTYPE;
        if (GetMenuItemInfoA(menu, static_cast<UINT>(item), 1, &info))
            m_selection.rightJustify = info.fType & MFT_RIGHTJUSTIFY;
        m_selection.menu = menu;
    }
    // The mask keeps the item in the low word and the MF_SYSMENU bit, and drops the other flags
    // before the frame bit is added: 0x80900003 is forwarded as 0x02000003.
    if (const HWND child = pvGetActiveMdiChild())
        SendMessageA(child, WM_MENUSELECT, (wParam & 0x2000FFFF) | kMenuSelectFromFrame, lParam);
}

} // namespace velmora
