#include "popups/MdlSuperMenu.h"

#include "platform/core/Color.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"
#include "platform/win/WindowQueries.h"
#include "popups/FrmSuperMenu.h"

#include <QCoreApplication>
#include <array>

namespace velmora::MdlSuperMenu {

namespace {

struct Module {
    HWND PopupHwnd = 0;
    HWND OwnerHwnd = 0;
    HWND FocusHwnd = 0;
    WNDPROC OldOwnerProc = nullptr;
    WNDPROC OldFocusProc = nullptr;
    int32_t TableCols = 0;
    int32_t TableRows = 0;
    std::array<ColorValue, 16> CustomColors{};
};

Module& module()
{
    static Module variables;
    return variables;
}

// Messages to the owner that say nothing about the user leaving the picker: hit tests, cursor
// shapes, text and icon queries, pointer moves and button releases, style and position
// notices. Every other message closes the picker with no result.
bool leavesPickerOpen(UINT message)
{
    switch (message) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETCURSOR:
    case 0x003C:
    case WM_WINDOWPOSCHANGING:
    case WM_CONTEXTMENU:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_GETICON:
    case WM_NCHITTEST:
    case WM_NCACTIVATE:
    case WM_NCMOUSEMOVE:
    case 0x00AE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_NCMOUSELEAVE:
        return true;
    default:
        return false;
    }
}

LRESULT OwnerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        // The close box closes the picker, not the window.
        picker().hide();
        return 0;
    }
    if (message == WM_COMMAND || message == WM_CTLCOLOREDIT)
        return 0;
    const LRESULT result = CallWindowProcA(module().OldOwnerProc, hwnd, message, wParam, lParam);
    if (!leavesPickerOpen(message))
        picker().hide();
    return result;
}

LRESULT FocusWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KILLFOCUS:
        picker().hide();
        return 0;
    case WM_KEYDOWN:
        // The keys drive the picker; none of them reaches the focused window.
        switch (wParam) {
        case VK_DOWN: picker().SelectIndex(1); break;
        case VK_UP: picker().SelectIndex(-1); break;
        case VK_RETURN: picker().Acept(); break;
        case VK_ESCAPE: picker().cancel(); break;
        default: break;
        }
        return 0;
    default:
        return CallWindowProcA(module().OldFocusProc, hwnd, message, wParam, lParam);
    }
}

FunctionProcedure ownerProcedure{&OwnerWndProc};
FunctionProcedure focusProcedure{&FocusWndProc};

LONG_PTR procedureValue(WNDPROC procedure)
{
    return reinterpret_cast<LONG_PTR>(procedure);
}

WNDPROC install(HWND hwnd, WindowProcedure& procedure)
{
    return reinterpret_cast<WNDPROC>(SetWindowLongA(hwnd, GWL_WNDPROC, procedureValue(&procedure)));
}

// The focus procedure went in last, so it comes out first: when the owner holds the focus
// itself, this order leaves it with the procedure it had before the wait.
void restoreProcedures()
{
    Module& m = module();
    if (m.OldFocusProc) {
        SetWindowLongA(m.FocusHwnd, GWL_WNDPROC, procedureValue(m.OldFocusProc));
        m.OldFocusProc = nullptr;
    }
    if (m.OldOwnerProc) {
        SetWindowLongA(m.OwnerHwnd, GWL_WNDPROC, procedureValue(m.OldOwnerProc));
        m.OldOwnerProc = nullptr;
    }
}

void RunPopMenu(HWND hwndOwner)
{
    Module& m = module();
    restoreProcedures();
    m.PopupHwnd = picker().hwnd();
    m.OwnerHwnd = hwndOwner;
    m.FocusHwnd = GetFocus();
    // A child-styled picker cannot be activated: clicks on it leave the owner active.
    SetWindowLongA(m.PopupHwnd, GWL_STYLE, GetWindowLongA(m.PopupHwnd, GWL_STYLE) | static_cast<LONG_PTR>(WS_CHILD));
    m.OldOwnerProc = install(hwndOwner, ownerProcedure);
    if (m.FocusHwnd)
        m.OldFocusProc = install(m.FocusHwnd, focusProcedure);
    while (picker().isShown())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    restoreProcedures();
}

// Shows the picker and waits for it; false, doing nothing, when a picker is already open.
bool runPicker(int32_t kind, HWND hwndOwner, int X, int Y, const ImageList* images)
{
    if (IsWindow(module().PopupHwnd))
        return false;
    picker().ShowPopMenu(kind, hwndOwner, X, Y, images);
    RunPopMenu(hwndOwner);
    return true;
}

void closePicker()
{
    picker().unload();
    module().PopupHwnd = 0;
}

} // namespace

FrmSuperMenu& picker()
{
    static FrmSuperMenu form;
    return form;
}

bool ShowTablePicker(HWND hwndOwner, int X, int Y)
{
    if (IsWindow(module().PopupHwnd))
        return false;
    module().TableCols = 0;
    module().TableRows = 0;
    runPicker(FrmSuperMenu::kTable, hwndOwner, X, Y, nullptr);
    const FrmSuperMenu& form = picker();
    const bool picked = form.TablaX != 0 || form.TablaY != 0;
    if (picked) {
        module().TableCols = form.TablaX;
        module().TableRows = form.TablaY;
    }
    closePicker();
    return picked;
}

int32_t ShowColorPicker(HWND hwndOwner, int X, int Y)
{
    if (!runPicker(FrmSuperMenu::kColor, hwndOwner, X, Y, nullptr))
        return -1;
    // The dialog opens while the hidden picker is still loaded, so no other picker opens meanwhile.
    const int32_t color = picker().MoreColor ? ShowColorDialog(hwndOwner) : picker().ResultColor;
    closePicker();
    return color;
}

QString ShowFontNamePicker(HWND hwndOwner, int X, int Y)
{
    if (!runPicker(FrmSuperMenu::kFontName, hwndOwner, X, Y, nullptr))
        return QString();
    const QString name = picker().ResultFontName;
    closePicker();
    return name;
}

int32_t ShowFontSizePicker(HWND hwndOwner, int X, int Y)
{
    if (!runPicker(FrmSuperMenu::kFontSize, hwndOwner, X, Y, nullptr))
        return 0;
    const int32_t size = picker().ResultSize;
    closePicker();
    return size;
}

int32_t ShowSmileyPicker(HWND hwndOwner, int X, int Y, const ImageList& Imagelist)
{
    if (!runPicker(FrmSuperMenu::kSmiley, hwndOwner, X, Y, &Imagelist))
        return 0;
    const int32_t number = picker().ResultSmyle;
    closePicker();
    return number;
}

int32_t ShowColorDialog(HWND hwndOwner)
{
    const std::optional<ColorValue> chosen = colorDialog(widgetOf(hwndOwner), 0, module().CustomColors);
    return chosen ? static_cast<int32_t>(*chosen) : -1;
}

int32_t TableCols()
{
    return module().TableCols;
}

int32_t TableRows()
{
    return module().TableRows;
}

} // namespace velmora::MdlSuperMenu
