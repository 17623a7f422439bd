/*
 * Runs one popup window that serves as five pickers: table size, colour, font name, font size and
 * smiley. ShowPopMenu() sizes the window, fills the item rectangles, resets the result of the
 * chosen kind, draws and shows, then returns without waiting for a pick. Pointer moves redraw
 * everything with a highlight, and a release stores the result and hides the window; SelectIndex()
 * and Acept() do the same from an index for colours and fonts. CurrentIndex is shared by both
 * paths, and -1 means no item.
 */
#include "popups/FrmSuperMenu.h"

#include "platform/controls/DropShadow.h"
#include "platform/controls/ImageList.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Icons.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/WindowQueries.h"
#include "popups/SuperMenuWindow.h"

#include <array>

namespace velmora {

using namespace gdi;

namespace {

constexpr char kClassName[] = "FrmSuperMenu";

// Read once during static initialisation, so the picker keeps these values for the whole run.
const ColorValue kHighlight = systemColor(kColorHighlight);
const ColorValue kHighlightText = systemColor(kColorHighlightText);
const ColorValue kWindowText = systemColor(kColorWindowText);

// The colour picker's palette, 8 columns by 5 rows in index order, as 0xRRGGBB.
constexpr std::array<uint32_t, 40> kPalette = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xFF6600, 0x808000, 0x808080, 0x008080, 0x0000FF, 0x666699, 0x808080,
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x999999,
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};
// Items 0 to 39 are the palette. The swatch has a rectangle for drawing only: loops and hit tests
// end at kMoreColorsItem, so it never counts as an item of its own.
constexpr int kAutomaticItem = 40;
constexpr int kMoreColorsItem = 41;
constexpr int kAutomaticSwatch = 42;

const QStringList kFontNames = {
    QStringLiteral("Arial"),   QStringLiteral("Bookman Old Style"), QStringLiteral("Courier"),
    QStringLiteral("Garamond"), QStringLiteral("Lucida Console"),   QStringLiteral("Symbol"),
    QStringLiteral("Tahoma"),  QStringLiteral("Times New Roman"),   QStringLiteral("Verdana"),
};

// The points text is also parsed as the font size for drawing; top and bottom are the row's pixel
// range.
struct SizeItem {
    const char* points;
    int top;
    int bottom;
};
// Rows grow with the font size and must not overlap. The last one ends at 196, inside the 198
// pixels that 2970 twips give at 15 per pixel.
constexpr std::array<SizeItem, 7> kSizes = {{
    {"7", 2, 14}, {"8", 16, 30}, {"10", 32, 48}, {"14", 50, 72}, {"18", 74, 100}, {"24", 102, 138}, {"38", 140, 196},
}};

// The table picker's first size in pixels; the others are given in twips.
constexpr int kTableWidth = 154;
// Both sizes fit the 30-pixel grid: 5 * 30 + 4 wide and 3 * 30 + 50 high show five columns and
// four rows above the label. Growing the window in MouseMove() uses the same sums.
constexpr int kTableHeight = 140;
constexpr int kColorWidthTwips = 2520;
constexpr int kColorHeightTwips = 2205;
constexpr int kFontNameWidthTwips = 3525;
constexpr int kFontNameHeightTwips = 4080;
constexpr int kFontSizeWidthTwips = 3255;
constexpr int kFontSizeHeightTwips = 2970;

constexpr int kTimerInterval = 100;

// Right and bottom edges are excluded, so a point on the border of two touching items belongs to
// one of them only.
bool pointInRect(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Splits the bytes because ColorValue keeps red in the low one: 0x993300 becomes red 153, green
// 51, blue 0.
ColorValue paletteColor(uint32_t rrggbb)
{
    return rgbValue(static_cast<int>(rrggbb >> 16), static_cast<int>((rrggbb >> 8) & 0xFF),
                    static_cast<int>(rrggbb & 0xFF));
}

// Returns -1 for the table and smiley pickers, which SelectIndex() takes as having nothing to step
// through.
int lastItemOf(int32_t kind)
{
    switch (kind) {
    case FrmSuperMenu::kColor: return kMoreColorsItem;
    case FrmSuperMenu::kFontName: return static_cast<int>(kFontNames.size()) - 1;
    case FrmSuperMenu::kFontSize: return static_cast<int>(kSizes.size()) - 1;
    default: return -1;
    }
}

} // namespace

FrmSuperMenu::FrmSuperMenu()
{
    Timer1.setInterval(kTimerInterval);
    connect(&Timer1, &QTimer::timeout, this, &FrmSuperMenu::Timer1_Timer);
}

FrmSuperMenu::~FrmSuperMenu()
{
    unload();
}

// Does nothing when the window exists, so later openings reuse it.
void FrmSuperMenu::load()
{
    if (m_window)
        return;
    m_window = std::make_unique<SuperMenuWindow>(*this);
    const HWND handle = createWindowHandle(m_window.get(), kClassName, WS_POPUP, 0);
    // The drop shadow belongs to the class; it is given back when the window goes.
    SavedClassStyle = GetClassLongA(handle, GCL_STYLE);
    SetClassLongA(handle, GCL_STYLE, static_cast<LONG_PTR>(SavedClassStyle | CS_DROPSHADOW));
    m_shadow = std::make_unique<DropShadow>(m_window.get());
}

void FrmSuperMenu::unload()
{
    if (!m_window)
        return;
    // The handle is needed to restore the class style, so this comes before the window is
    // destroyed. The shadow, built on the window, also goes before it.
    SetClassLongA(hwnd(), GCL_STYLE, static_cast<LONG_PTR>(SavedClassStyle));
    Timer1.stop();
    releasePickerIcons();
    m_shadow.reset();
    m_window.reset();
}

bool FrmSuperMenu::isShown() const
{
    return m_window && m_window->isVisible();
}

HWND FrmSuperMenu::hwnd() const
{
    return m_window ? hwndOf(m_window.get()) : 0;
}

QWidget* FrmSuperMenu::window() const
{
    return m_window.get();
}

QImage FrmSuperMenu::image() const
{
    return m_window ? m_window->canvas().image() : QImage();
}

void FrmSuperMenu::hide()
{
    if (m_window)
        m_window->hide();
}

// Clears only the table size, which changes as the pointer moves. The other results are written
// when an item is picked, so an open picker still holds its reset values.
void FrmSuperMenu::cancel()
{
    TablaX = 0;
    TablaY = 0;
    hide();
}

// X and Y are twips from the owner's client origin. Imagelist matters to the smiley picker only
// and is kept by pointer for later redraws, so it must outlive the picker's use.
void FrmSuperMenu::ShowPopMenu(int32_t sMenuType, HWND hwndOwner, int X, int Y, const ImageList* Imagelist)
{
    load();
    PersistentImage& canvas = m_window->canvas();
    HighlightFill = BlendColor(kHighlight, kBackColor, 120);
    MenuType = sMenuType;
    POINT origin;
    ClientToScreen(hwndOwner, &origin);
    CurrentIndex = -1;

    int width = 0;
    int height = 0;
    switch (MenuType) {
    case kTable:
        width = kTableWidth;
        height = kTableHeight;
        break;
    case kColor:
        width = twipsToPixels(kColorWidthTwips);
        height = twipsToPixels(kColorHeightTwips);
        break;
    case kFontName:
        width = twipsToPixels(kFontNameWidthTwips);
        height = twipsToPixels(kFontNameHeightTwips);
        break;
    case kFontSize:
        width = twipsToPixels(kFontSizeWidthTwips);
        height = twipsToPixels(kFontSizeHeightTwips);
        break;
    case kSmiley: {
        const int count = Imagelist ? Imagelist->count() : 0;
        const int w = Imagelist ? Imagelist->ImageWidth() : 0;
        const int h = Imagelist ? Imagelist->ImageHeight() : 0;
        // Five images to a row, rounded up, with at least one row. Twelve images of 16 by 16 need
        // three rows and a window of 5 * 22 + 20 = 130 by 3 * 22 + 20 = 86.
        const int rows = std::max(1, (count + 4) / 5);
        width = 5 * (w + 6) + 20;
        height = rows * (h + 6) + 20;
        break;
    }
    default:
        break;
    }
    // Placed from the owner's client origin; near a screen edge it is left to extend past it.
    const double twips = twipsPerPixel();
    // The pixel origin is turned into twips, added and converted back once: X of 150 with an
    // origin at 100 gives 1650 twips, or pixel 110 at 15 per pixel.
    SetWindowPos(hwnd(), 0, twipsToPixels(X + origin.x * twips), twipsToPixels(Y + origin.y * twips), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    // Must follow the resize, because the row widths and the canvas size are taken from the new
    // client area.
    switch (MenuType) {
    case kTable:
        canvas.setFontName(QStringLiteral("MS Sans Serif"));
        DrawTable(0, 0);
        break;
    case kColor:
        // Entries 40 to 42 keep colour 0, so picking the automatic item yields black, the same
        // colour its swatch shows.
        ItemColors.assign(43, 0);
        ItemRects.assign(43, RECT{});
        MoreColor = false;
        ResultColor = -1;
        canvas.setFontSize(12);
        for (int i = 0; i < 40; ++i) {
            const int column = i % 8;
            const int row = i / 8;
            ItemColors[i] = paletteColor(kPalette[i]);
            // Item 10 is column 2, row 1 and gets 44, 44 to 64, 64. The five rows fill y from 24
            // to 124, exactly between the two text items.
            ItemRects[i] = RECT{20 * column + 4, 20 * row + 24, 20 * column + 24, 20 * row + 44};
        }
        ItemRects[kAutomaticItem] = RECT{4, 4, 165, 24};
        ItemRects[kMoreColorsItem] = RECT{4, 124, 165, 144};
        ItemRects[kAutomaticSwatch] = RECT{7, 7, 21, 21};
        DrawColors(0, 0);
        break;
    case kFontName: {
        const RECT client = clientRect();
        ItemRects.assign(kFontNames.size(), RECT{});
        ItemTexts = kFontNames;
        ResultFontName.clear();
        // A name's height in its face depends on nothing else, so it is measured once per
        // opening instead of on every pointer move.
        m_fontNameHeights.clear();
        canvas.setFontSize(16);
        for (int i = 0; i < ItemTexts.size(); ++i) {
            ItemRects[i] = RECT{2, 30 * i + 2, client.right - 2, 30 * i + 30};
            canvas.setFontName(ItemTexts[i]);
            m_fontNameHeights.push_back(canvas.textHeight(ItemTexts[i]));
        }
        DrawFonts(0, 0);
        break;
    }
    case kFontSize: {
        const RECT client = clientRect();
        ItemRects.assign(kSizes.size(), RECT{});
        ItemTexts.clear();
        ResultSize = 0;
        canvas.setFontName(QStringLiteral("Times New Roman"));
        for (size_t i = 0; i < kSizes.size(); ++i) {
            ItemRects[i] = RECT{2, kSizes[i].top, client.right - 2, kSizes[i].bottom};
            ItemTexts.append(QString::fromLatin1(kSizes[i].points));
        }
        DrawSizes(0, 0);
        break;
    }
    case kSmiley:
        PickerImages = Imagelist;
        // The spare entry keeps the list from being empty. DrawSmyles() fills in the real
        // rectangles.
        ItemRects.assign(static_cast<size_t>(PickerImages ? PickerImages->count() : 0) + 1, RECT{});
        ResultSmyle = 0;
        // Icons of the previous opening are destroyed first, since they belong to this object and
        // the list is rebuilt below.
        releasePickerIcons();
        for (int i = 0; PickerImages && i < PickerImages->count(); ++i)
            m_pickerIcons.push_back(createIconFromImage(PickerImages->image(i)));
        DrawSmyles(0, 0);
        break;
    default:
        break;
    }

    // The tool-tip window type keeps the picker above every other window.
    SetWindowPos(hwnd(), 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

RECT FrmSuperMenu::clientRect() const
{
    RECT client;
    GetClientRect(hwnd(), &client);
    return client;
}

void FrmSuperMenu::setWindowSize(int width, int height)
{
    SetWindowPos(hwnd(), 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrmSuperMenu::releasePickerIcons()
{
    for (const HICON icon : m_pickerIcons)
        DestroyIcon(icon);
    m_pickerIcons.clear();
}

// Each drawing starts from a canvas of the current client size with a fresh background, so old
// highlights need no erasing.
void FrmSuperMenu::beginDrawing()
{
    const RECT client = clientRect();
    PersistentImage& canvas = m_window->canvas();
    canvas.resize(client.right, client.bottom);
    canvas.surface().Rectangle(client.left, client.top, client.right, client.bottom, kBackColor, {}, kOutlineColor);
}

void FrmSuperMenu::endDrawing()
{
    m_window->update();
}

// An item is lit by the pointer or by being the current one. Callers with no pointer pass 0, 0,
// which lies outside the rectangles of all the pickers.
bool FrmSuperMenu::highlighted(int index, int x, int y) const
{
    return pointInRect(ItemRects[index], x, y) || index == CurrentIndex;
}

// Drawing also selects: the item under the pointer becomes CurrentIndex, so Acept() and
// SelectIndex() carry on from there. Returns whether the item is lit, for the text colour.
bool FrmSuperMenu::itemBox(int index, int x, int y)
{
    const bool on = highlighted(index, x, y);
    const RECT& item = ItemRects[index];
    cMemDC& surface = m_window->canvas().surface();
    if (on) {
        CurrentIndex = index;
        surface.Rectangle(item.left, item.top, item.right, item.bottom, HighlightFill, {}, kHighlight);
    } else {
        surface.Rectangle(item.left, item.top, item.right, item.bottom, kBackColor, {}, kOutlineColor);
    }
    return on;
}

// The last index is inclusive and is also limited by the list's size; -1 means no item was hit.
int FrmSuperMenu::hitItem(int x, int y, int last) const
{
    for (int i = 0; i <= last && i < static_cast<int>(ItemRects.size()); ++i) {
        if (pointInRect(ItemRects[i], x, y))
            return i;
    }
    return -1;
}

void FrmSuperMenu::redraw(int x, int y)
{
    if (!m_window)
        return;
    switch (MenuType) {
    case kTable: DrawTable(x, y); break;
    case kColor: DrawColors(x, y); break;
    case kFontName: DrawFonts(x, y); break;
    case kFontSize: DrawSizes(x, y); break;
    case kSmiley: DrawSmyles(x, y); break;
    default: break;
    }
}

// Drawing sets the selection too. Cells are visited in rising order, so the last one that starts
// before the pointer wins: x = 70, y = 40 passes columns 0 to 2 and rows 0 to 1, giving 3 by 2.
// DrawTable(0, 0) passes none and so clears the selection.
void FrmSuperMenu::DrawTable(int x, int y)
{
    TablaX = 0;
    TablaY = 0;
    beginDrawing();
    cMemDC& surface = m_window->canvas().surface();
    const RECT client = clientRect();
    const int columns = roundHalfEven(client.right / 30.0);
    const int rows = roundHalfEven((client.bottom - 50) / 30.0);
    // The upper bounds are inclusive. At the first size the sixth column starts at x = 154, just
    // outside the window.
    for (int c = 0; c <= columns; ++c) {
        for (int r = 0; r <= rows; ++r) {
            const RECT cell{30 * c + 4, 30 * r + 4, 30 * c + 30, 30 * r + 30};
            if (y > 30 * r + 2 && x > 30 * c + 2) {
                TablaX = c + 1;
                TablaY = r + 1;
                surface.Rectangle(cell.left, cell.top, cell.right, cell.bottom, HighlightFill, {}, kHighlight);
            } else {
                surface.Rectangle(cell.left, cell.top, cell.right, cell.bottom, kBackColor, {}, kOutlineColor);
            }
        }
    }
    const QString label = TablaX != 0 || TablaY != 0
                              ? QStringLiteral("%1 por %2 Tabla").arg(TablaX).arg(TablaY)
                              : QStringLiteral("Cancelar");
    int top = client.bottom - 18;
    int right = client.right;
    int bottom = client.bottom;
    int left = 0;
    surface.ForeColor(kWindowText);
    surface.DrawText(label, left, top, right, bottom, DT_CENTER);
    endDrawing();
}

void FrmSuperMenu::DrawColors(int x, int y)
{
    beginDrawing();
    cMemDC& surface = m_window->canvas().surface();
    for (int i = 0; i <= kMoreColorsItem; ++i) {
        const RECT& r = ItemRects[i];
        if (highlighted(i, x, y)) {
            CurrentIndex = i;
            surface.Rectangle(r.left, r.top, r.right, r.bottom, HighlightFill, {}, kHighlight);
        }
        // The swatch is inset by three pixels, so the highlight shows as a frame around it.
        if (i < kAutomaticItem)
            surface.Rectangle(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3, ItemColors[i], {}, kOutlineColor);
    }
    const auto label = [&](int item, const QString& text) {
        RECT r = ItemRects[item];
        // Runs after the loop has updated CurrentIndex, so the text colour matches the box behind
        // it.
        surface.ForeColor(pointInRect(r, x, y) || CurrentIndex == item ? kHighlightText : kWindowText);
        surface.DrawText(text, r.left, r.top, r.right, r.bottom, DT_CENTER);
    };
    label(kAutomaticItem, QStringLiteral("Automático"));
    label(kMoreColorsItem, QStringLiteral("Más Colores..."));
    // Drawn last, because the highlight of the automatic item would cover it.
    const RECT& swatch = ItemRects[kAutomaticSwatch];
    surface.Rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom, ItemColors[0], {}, kOutlineColor);
    endDrawing();
}

void FrmSuperMenu::DrawFonts(int x, int y)
{
    beginDrawing();
    PersistentImage& canvas = m_window->canvas();
    // Must equal the size used in ShowPopMenu(), where the stored heights were measured.
    canvas.setFontSize(16);
    for (int i = 0; i < static_cast<int>(ItemRects.size()); ++i) {
        const bool on = itemBox(i, x, y);
        canvas.setFontName(ItemTexts[i]);
        const int textHeight = m_fontNameHeights[static_cast<size_t>(i)];
        const RECT& item = ItemRects[i];
        int left = item.left;
        // Centres the text in its row: for the row from 32 to 60, a height of 20 puts the top at
        // 36.
        int top = roundHalfEven(item.top + (item.bottom - item.top) / 2.0 - textHeight / 2.0);
        int right = item.right;
        int bottom = top + textHeight;
        canvas.surface().ForeColor(on ? kHighlightText : kWindowText);
        canvas.surface().DrawText(ItemTexts[i], left, top, right, bottom, DT_CENTER);
    }
    endDrawing();
}

void FrmSuperMenu::DrawSizes(int x, int y)
{
    beginDrawing();
    PersistentImage& canvas = m_window->canvas();
    for (int i = 0; i < static_cast<int>(ItemRects.size()); ++i) {
        const bool on = itemBox(i, x, y);
        // Each row is drawn in the size it offers, but its label shows the position 1 to 7, the
        // number that ResultSize reports.
        canvas.setFontSize(ItemTexts[i].toDouble());
        RECT item = ItemRects[i];
        canvas.surface().ForeColor(on ? kHighlightText : kWindowText);
        canvas.surface().DrawText(QStringLiteral("Tamaño %1").arg(i + 1), item.left, item.top, item.right, item.bottom,
                                  DT_CENTER);
    }
    endDrawing();
}

// Sets the cell rectangles that MouseUp() tests, so it must run before a pick. Only the pointer
// lights a cell, as this kind has no index selection.
void FrmSuperMenu::DrawSmyles(int x, int y)
{
    beginDrawing();
    PersistentImage& canvas = m_window->canvas();
    const int count = static_cast<int>(m_pickerIcons.size());
    const int w = PickerImages ? PickerImages->ImageWidth() : 0;
    const int h = PickerImages ? PickerImages->ImageHeight() : 0;
    int c = 0;
    int r = 0;
    for (int k = 1; k <= count; ++k) {
        // Cells are six pixels larger than the images, leaving three on each side. With 16-pixel
        // images the sixth starts the second row at 10, 32.
        const RECT cell{c * (w + 6) + 10, r * (h + 6) + 10, (c + 1) * (w + 6) + 10, (r + 1) * (h + 6) + 10};
        ItemRects[k - 1] = cell;
        if (pointInRect(cell, x, y))
            canvas.surface().Rectangle(cell.left, cell.top, cell.right, cell.bottom, HighlightFill, {}, kHighlight);
        // Zero sizes without DI_DEFAULTSIZE draw the icon at its own size.
        DrawIconEx(canvas.hdc(), cell.left + 3, cell.top + 3, m_pickerIcons[k - 1], 0, 0, 0, HBRUSH(), DI_NORMAL);
        if (++c == 5) {
            c = 0;
            ++r;
        }
    }
    endDrawing();
}

void FrmSuperMenu::MouseMove(Qt::MouseButtons buttons, int x, int y)
{
    if (!m_window)
        return;
    if (MenuType != kTable) {
        redraw(x, y);
        Timer1.start();
        return;
    }
    if (buttons.testFlag(Qt::LeftButton)) {
        // A drag may leave the window, where a tick would clear the selection.
        Timer1.stop();
        // The window holds the pointer while the button is down, so moves past its right and
        // bottom edges arrive here and grow the grid.
        const RECT client = clientRect();
        int width = client.right;
        int height = client.bottom;
        // Sizes snap to whole cells. A drag to x = 170 rounds to 6 cells and 184 pixels, while x =
        // 160 stays at 154. Below, y = 130 rounds to 4 and gives 170.
        if (x > client.right)
            width = roundHalfEven(x / 30.0) * 30 + 4;
        if (y > client.bottom - 15)
            height = roundHalfEven(y / 30.0) * 30 + 50;
        if (width != client.right || height != client.bottom)
            setWindowSize(width, height);
    } else {
        Timer1.start();
    }
    // In the label strip the last selection stays.
    if (y < clientRect().bottom - 20)
        DrawTable(x, y);
}

void FrmSuperMenu::Timer1_Timer()
{
    // One tick per start: the next move starts the timer again.
    Timer1.stop();
    if (!m_window)
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    if (MenuType == kTable) {
        ScreenToClient(hwnd(), &cursor);
        const RECT client = clientRect();
        // The label strip counts as outside, so a pointer resting there also resets the size to 0
        // by 0.
        if (cursor.x > client.right || cursor.y > client.bottom - 20 || cursor.x < 0 || cursor.y < 0)
            DrawTable(0, 0);
        return;
    }
    if (WindowFromPoint(cursor) != hwnd()) {
        // The current item has to be dropped as well, or the redraw would light it again.
        CurrentIndex = -1;
        redraw(0, 0);
    }
}

void FrmSuperMenu::MouseDown(Qt::MouseButton button, int, int y)
{
    if (button != Qt::LeftButton || MenuType != kTable || !m_window)
        return;
    // A press on the label strip closes the table at once, without waiting for the release.
    if (y > clientRect().bottom - 20)
        hide();
}

void FrmSuperMenu::MouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton || !m_window)
        return;
    switch (MenuType) {
    // The size was already set by the last DrawTable(), so the release only closes the window.
    case kTable:
        hide();
        return;
    case kColor: {
        const int item = hitItem(x, y, kMoreColorsItem);
        if (item < 0)
            return;
        // Sets the flag alone; ResultColor stays -1, so the owner has to look at MoreColor too.
        if (item == kMoreColorsItem)
            MoreColor = true;
        else
            ResultColor = static_cast<int32_t>(ItemColors[item]);
        break;
    }
    case kFontName: {
        const int item = hitItem(x, y, lastItemOf(kFontName));
        if (item < 0)
            return;
        ResultFontName = ItemTexts[item];
        break;
    }
    case kFontSize: {
        const int item = hitItem(x, y, lastItemOf(kFontSize));
        if (item < 0)
            return;
        // Counted from 1, leaving 0 to mean that nothing was picked; smileys follow the same rule.
        ResultSize = item + 1;
        break;
    }
    case kSmiley: {
        // The last entry stays empty and never matches.
        const int item = hitItem(x, y, static_cast<int>(ItemRects.size()) - 1);
        if (item < 0)
            return;
        ResultSmyle = item + 1;
        break;
    }
    default:
        return;
    }
    hide();
}

// Unlike cancel(), this leaves TablaX and TablaY as they are.
void FrmSuperMenu::Deactivate()
{
    hide();
}

// New_Index is an offset from the current item. Past either end it wraps to the other: in the
// colour picker +1 from 41 gives 0, and -1 with no item gives 41.
void FrmSuperMenu::SelectIndex(int32_t New_Index)
{
    const int last = lastItemOf(MenuType);
    if (last < 0)
        return;
    CurrentIndex += New_Index;
    if (CurrentIndex > last)
        CurrentIndex = 0;
    else if (CurrentIndex < 0)
        CurrentIndex = last;
    redraw(0, 0);
}

void FrmSuperMenu::Acept()
{
    switch (MenuType) {
    case kColor:
        // With no current item the colour picker stays open, whereas the font pickers below close
        // with their result still empty or 0.
        if (CurrentIndex < 0)
            return;
        if (CurrentIndex == kMoreColorsItem)
            MoreColor = true;
        else
            ResultColor = static_cast<int32_t>(ItemColors[CurrentIndex]);
        break;
    case kFontName:
        if (CurrentIndex >= 0)
            ResultFontName = ItemTexts[CurrentIndex];
        break;
    case kFontSize:
        if (CurrentIndex >= 0)
            ResultSize = CurrentIndex + 1;
        break;
    default:
        return;
    }
    hide();
}

} // namespace velmora
