/*
 * Turns Qt key events into the values that Windows key messages carry. virtualKeyOf gives the key
 * code, trying the keypad first, then the ranges that can be computed, then a table; keyDataOf
 * packs the details of the keystroke into lParam bits; isSystemKey chooses between the plain and
 * the system messages. The functions keep no state, so each answer depends on the event alone.
 */
#include "platform/win/VirtualKeys.h"

#include "platform/win/Messages.h"

#include <QKeyEvent>

namespace velmora {

namespace {

// One Qt key and its code. Several Qt keys may share a code, because Qt reports the shifted symbol
// as a key of its own: Key_Equal and Key_Plus are both VK_OEM_PLUS.
struct KeyCode {
    int key;
    UINT vk;
};

// Keys whose code does not follow from their position in the Qt key range.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, VK_BACK},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},        {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},        {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},         {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},      {Qt::Key_Space, VK_SPACE},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},      {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},          {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},          {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_SysReq, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},      {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},          {Qt::Key_Super_L, VK_LWIN},      {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},          {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},    {Qt::Key_Colon, VK_OEM_1},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},      {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},  {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},        {Qt::Key_Question, VK_OEM_2},    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},   {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},    {Qt::Key_Bar, VK_OEM_5},         {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},   {Qt::Key_Apostrophe, VK_OEM_7},  {Qt::Key_QuoteDbl, VK_OEM_7},
    // shifted digits of a US keyboard
    {Qt::Key_Exclam, '1'},            {Qt::Key_At, '2'},               {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},            {Qt::Key_Percent, '5'},          {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},         {Qt::Key_Asterisk, '8'},         {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys of the numeric keypad that have codes of their own.
UINT keypadCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    // Not a failure: keypad Enter and the arrows, for example, go on to the general lookup in
    // virtualKeyOf.
    default: return 0;
    }
}

// The navigation keys beside the typing keys, and keypad Enter and Divide, are "extended".
bool isExtendedKey(const QKeyEvent& event)
{
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Left: case Qt::Key_Up:
    case Qt::Key_Right: case Qt::Key_Down:
        // With Num Lock off the keypad produces the same Qt keys; the keypad modifier is what
        // tells the two groups apart.
        return !keypad;
    // Key_Enter needs no keypad test, since Qt reports the main key as Key_Return.
    case Qt::Key_Enter: case Qt::Key_AltGr: case Qt::Key_Super_L: case Qt::Key_Super_R:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_Slash:
        return keypad;
    default:
        return false;
    }
}

} // namespace

UINT virtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    // Has to precede the digit range below, or keypad 7 would come out as '7' (0x37) instead of
    // 0x67.
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        if (const UINT code = keypadCode(key))
            return code;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key); // Qt's codes for these are their upper-case ASCII codes
    // Qt numbers its function keys consecutively too, so F5 becomes 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    for (const KeyCode& code : kKeyCodes) {
        if (code.key == key)
            return code.vk;
    }
    return 0;
}

LPARAM keyDataOf(const QKeyEvent& event, bool keyUp)
{
    // X11 key codes are the keyboard's scan codes plus 8.
    const quint32 native = event.nativeScanCode();
    // Native code 38 gives scan code 30 (0x1E). An event made by the program usually has native
    // code 0, and the test keeps the unsigned subtraction from wrapping around.
    const DWORD scan = native > 8 ? (native - 8) & 0xFF : 0;
    // Bits 0 to 15 hold the repeat count, at least 1. A first press with scan code 0x1E and no
    // other flags gives 0x001E0001.
    DWORD data = static_cast<DWORD>(std::max(event.count(), 1)) & 0xFFFF;
    data |= scan << 16;
    if (isExtendedKey(event))
        data |= 1u << 24;
    // Bit 29 follows Alt alone, so it is also set for Ctrl+Alt, which isSystemKey does not count
    // as a system key.
    if (event.modifiers().testFlag(Qt::AltModifier))
        data |= 1u << 29;
    // Bit 30 says that the key was down before this message, which is true of a release and of an
    // auto-repeated press.
    if (keyUp || event.isAutoRepeat())
        data |= 1u << 30;
    // Bit 31 marks the release; together with bit 30 the example above becomes 0xC01E0001.
    if (keyUp)
        data |= 1u << 31;
    // DWORD is unsigned, so where LPARAM has 64 bits, bit 31 does not spread into the upper half.
    return static_cast<LPARAM>(data);
}

bool isSystemKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+Alt is left out because Windows treats that pair as AltGr, which types characters. F10
    // counts whatever modifiers are held.
    return (modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier))
           || event.key() == Qt::Key_F10;
}

} // namespace velmora
