/*
 * Runs MenuWindowTakeover against real QMenu windows. A hook hands it each menu window as that is
 * created or sized; it asks the owner whether a menu loop runs, which item is selected and how the
 * frame looks, and the messages of subclassed windows come back to it through the sink. The tests
 * set the owner's fields first, then open or move the menu and compare styles, sizes, pixels and
 * positions. Setup and teardown bracket each test with a count of live GDI objects, so a frame
 * image that is not released fails the test.
 */
#include "drawing/cMemDC.h"
#include "menus/MenuWindowSubclassers.h"
#include "menus/MenuWindowTakeover.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Win.h"

#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace velmora;

namespace {

constexpr ColorValue kBorder = 0xC66931;
constexpr ColorValue kIconColumn = 0xEFD3C6;

// Resolves the system colour to a plain RGB value, which can be compared with a pixel.
ColorValue sys(int index) { return translateColor(systemColor(index)); }

// The colour under a black layer of opacity a out of 255, rounded per channel: for a channel of
// 240, a = 64 gives 191 * 240 / 255 = 180 and a = 21 gives 220.
ColorValue darkened(ColorValue c, int a)
{
    const auto channel = [a](int v) { return static_cast<int>(std::lround((255.0 - a) * v / 255.0)); };
    return rgbValue(channel(redOf(c)), channel(greenOf(c)), channel(blueOf(c)));
}

// Plays the menu control. Tests steer it through its two fields, and it gives the same answers for
// every window.
class Owner final : public MenuWindowOwner {
public:
    bool inMenuLoop() const override { return menuLoop; }
    std::optional<Selection> selection(HWND) const override { return selected; }
    std::optional<MenuBarJoin> barJoin(HWND) const override { return std::nullopt; }
    MenuFrameLook frameLook() const override
    {
        MenuFrameLook look;
        look.border = kBorder;
        look.iconColumn = kIconColumn;
        look.itemHeight = 23;
        return look;
    }

    // On from the start, so a menu that pops up is taken over unless the test switches this off
    // first.
    bool menuLoop = true;
    std::optional<Selection> selected;
};

// The menu control's side of the subclassers: their messages go to the takeover.
class Sink final : public ISubclassingSink {
public:
    void After(LRESULT&, HWND, UINT, WPARAM, LPARAM) override {}
    void Before(bool& bHandled, LRESULT& lReturn, HWND& hwnd, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) override
    {
        takeover->Before(bHandled, lReturn, hwnd, uMsg, wParam, lParam);
    }
    // Filled in by the fixture's SetUp, because the takeover needs the sink at construction and so
    // cannot exist before it.
    MenuWindowTakeover* takeover = nullptr;
};

// Hands every menu window to the takeover at its creation and sizing, as the menu hook does.
class Catcher final : public HookProcedure {
public:
    explicit Catcher(MenuWindowTakeover& takeover) : m_takeover(takeover)
    {
        // Limited to the current thread, where the test's menus live.
        hook = SetWindowsHookExA(WH_CALLWNDPROC, this, GetCurrentThreadId());
    }
    ~Catcher() { UnhookWindowsHookEx(hook); }
    LRESULT hookProc(int nCode, WPARAM wParam, LPARAM lParam) override
    {
        // For WH_CALLWNDPROC lParam points to the message about to be delivered, so the takeover
        // acts before the window procedure sees it.
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        char name[128] = {};
        GetClassNameA(call->hwnd, name, sizeof name);
        // "#32768" is the system's class name for menu windows; windows of other classes pass by
        // untouched.
        if (QByteArray(name) == "#32768" && (call->message == WM_CREATE || call->message == MN_SIZEWINDOW))
            m_takeover.HookMenuWindow(call->hwnd);
        return CallNextHookEx(hook, nCode, wParam, lParam);
    }
    HHOOK hook = 0;

private:
    MenuWindowTakeover& m_takeover;
};

class TakeoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sink.takeover = &takeover;
        // Another menu control of this run may have taken the class's shadow already.
        setClassStyle("#32768", classStyle("#32768") | CS_DROPSHADOW);
        // Read after the shadow bit is set, so the teardown puts the class back with its shadow
        // and the next test starts alike.
        savedClassStyle = classStyle("#32768");
        // Counted before the menu exists, so whatever the menu and the takeover create must be
        // gone again by the teardown.
        before = gdi::liveObjectCounts();
        menu = std::make_unique<QMenu>();
        for (const char* text : {"Nuevo", "Abrir", "Guardar", "Salir"})
            menu->addAction(QString::fromLatin1(text));
        // The size before anything is taken over, from which the window size expected below is
        // worked out.
        items = menu->sizeHint();
    }
    void TearDown() override
    {
        // The menu goes first, while the subclassers and the takeover can still react to its
        // window's end; the counts are compared only after both have been emptied.
        menu.reset();
        subclassers.clear();
        takeover.clearFrames();
        EXPECT_TRUE(gdi::liveObjectCounts() == before);
        setClassStyle("#32768", savedClassStyle);
    }

    HWND hwnd() const { return hwndOf(menu.get()); }
    QSize windowSize() const
    {
        RECT r;
        GetWindowRect(hwnd(), &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    DWORD style() const { return static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE)); }
    DWORD exStyle() const { return static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)); }

    DWORD savedClassStyle = 0;
    gdi::LiveObjectCounts before;
    // The order of the members matters: the takeover is built from the three before it and the
    // catcher from the takeover. Destruction runs backwards, so the hook is removed before the
    // takeover it calls goes.
    Owner owner;
    MenuWindowSubclassers subclassers;
    Sink sink;
    MenuWindowTakeover takeover{owner, subclassers, sink};
    Catcher catcher{takeover};
    std::unique_ptr<QMenu> menu;
    QSize items;
};

TEST_F(TakeoverTest, OutsideTheMenuLoopAMenuWindowKeepsTheSystemsLook)
{
    // Must be set before popup(), since the hook already fires when the window is created.
    owner.menuLoop = false;
    menu->popup(QPoint(50, 60));
    EXPECT_FALSE((subclassers.find(hwnd()) != nullptr));
    EXPECT_TRUE(style() & WS_BORDER);
    EXPECT_EQ(exStyle(), WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
    EXPECT_EQ(GetClassLongA(hwnd(), GCL_STYLE), savedClassStyle);
    // With the system's look the first item starts at (3, 3); in a window taken over it starts at
    // (1, 2).
    EXPECT_EQ(menu->actionGeometry(menu->actions()[0]).topLeft(), QPoint(3, 3));
}

TEST_F(TakeoverTest, TakeoverStripsTheBorderAndTheClassShadowAndRecalculatesTheFrame)
{
    menu->popup(QPoint(50, 60));
    ASSERT_TRUE((subclassers.find(hwnd()) != nullptr));
    EXPECT_EQ(subclassers.newest(), hwnd());
    EXPECT_FALSE(style() & WS_BORDER);
    EXPECT_TRUE(style() & WS_POPUP);
    EXPECT_EQ(exStyle(), 0u);
    EXPECT_FALSE(GetClassLongA(hwnd(), GCL_STYLE) & CS_DROPSHADOW);
    // Items plus 3 on each side; the client area from (1, 2) to 4 and 2 before the edges.
    EXPECT_EQ(windowSize(), items + QSize(6, 6));
    RECT client;
    GetClientRect(hwnd(), &client);
    // 5 is 1 on the left plus 4 on the right, and 4 below is 2 plus 2. Items of 100 x 80 give a
    // window of 106 x 86 and a client area of 101 x 82.
    EXPECT_EQ(client.right, windowSize().width() - 5);
    EXPECT_EQ(client.bottom, windowSize().height() - 4);
    EXPECT_EQ(menu->actionGeometry(menu->actions()[0]).topLeft(), QPoint(1, 2));
}

TEST_F(TakeoverTest, TheFrameImageIsPaintedAroundTheItemsAndDroppedOnHide)
{
    menu->popup(QPoint(50, 60));
    const QSize size = windowSize();
    const QImage shown = menu->grab().toImage();
    ASSERT_TRUE(takeover.hasFrameImage(hwnd()));
    const int w = size.width();
    const int h = size.height();
    // Offscreen there is no screen to sample: the frame lies over the menu colour.
    const ColorValue under = sys(kColorMenu);
    struct Case {
        int x, y;
        ColorValue colour;
    };
    // Measured from the far edges, because the size depends on the font. With w = 106 the right
    // border is at x = 100, the shadow is strong at 101, weak at 103 and gone at 105. The last two
    // points show that the shadow starts neither at the left end of the bottom edge nor at the top
    // of the right one.
    const Case cases[] = {
        {0, 0, kBorder},       {0, h / 2, kBorder},    {w - 6, h / 2, kBorder}, {w / 2, h - 4, kBorder},
        {w - 5, h / 2, darkened(under, 64)}, {w - 3, h / 2, darkened(under, 21)}, {w - 1, h / 2, under},
        {w / 2, h - 3, darkened(under, 64)}, {w / 2, h - 1, darkened(under, 21)}, {1, h - 2, under},
        {w - 5, 2, under},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromQColor(shown.pixelColor(c.x, c.y)), c.colour) << c.x << ", " << c.y;

    const HWND handle = hwnd();
    menu->hide();
    EXPECT_FALSE((subclassers.find(handle) != nullptr));
    EXPECT_FALSE(takeover.hasFrameImage(handle));
    // Hiding alone must free the frame's GDI objects, before the teardown clears anything.
    EXPECT_TRUE(gdi::liveObjectCounts() == before);
    // The styles stay as they were left: this system gives them back by itself.
    EXPECT_FALSE(style() & WS_BORDER);
}

TEST_F(TakeoverTest, ASecondTakeoverSavesTheStrippedStylesAndDestroyingReleases)
{
    menu->popup(QPoint(50, 60));
    menu->hide();
    menu->popup(QPoint(50, 60));
    ASSERT_TRUE((subclassers.find(hwnd()) != nullptr));
    // Sent to the window, the saved styles come back on release only on older systems; the
    // window goes on without a border.
    const HWND handle = hwnd();
    // The handle was read beforehand because hwnd() needs the menu, which is gone after this.
    menu.reset();
    EXPECT_FALSE((subclassers.find(handle) != nullptr));
    EXPECT_EQ(subclassers.newest(), 0u);
}

TEST_F(TakeoverTest, EraseAndPrintCopyTheFrameInPlace)
{
    menu->popup(QPoint(50, 60));
    const QSize size = windowSize();
    // The client area is 5 narrower and 4 lower than the window. The black fill makes a pixel that
    // was not painted stand out.
    QImage client(size - QSize(5, 4), QImage::Format_RGB32);
    client.fill(Qt::black);
    gdi::HDC dc = gdi::createImageDC(&client);
    // The answer 1 tells the system that the background has been erased.
    EXPECT_EQ(SendMessageA(hwnd(), WM_ERASEBKGND, static_cast<WPARAM>(static_cast<gdi::HGDIOBJ>(dc).value), 0), 1);
    gdi::ReleaseDC(dc);
    // The window's (1, 2) is the client's (0, 0): the icon column starts there.
    EXPECT_EQ(fromQColor(client.pixelColor(0, 0)), kIconColumn);
    // Client x = 26 lies to the right of the icon column, where the window colour begins.
    EXPECT_EQ(fromQColor(client.pixelColor(26, 5)), sys(kColorWindow));

    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::black);
    dc = gdi::createImageDC(&whole);
    // Gives the DC a clip region, so that finding none after WM_PRINT shows that the handler
    // removed it.
    gdi::ExcludeClipRect(dc, 0, 0, 1, 1);
    SendMessageA(hwnd(), WM_PRINT, static_cast<WPARAM>(static_cast<gdi::HGDIOBJ>(dc).value), 0);
    // Starts away from zero, so the zeros checked below must have come from the call.
    POINT origin{7, 7};
    gdi::GetViewportOrgEx(dc, origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_FALSE(gdi::clipRegionOf(dc).has_value());
    gdi::ReleaseDC(dc);
    EXPECT_EQ(fromQColor(whole.pixelColor(1, 0)), kBorder);
    EXPECT_EQ(fromQColor(whole.pixelColor(1, 2)), kIconColumn);
}

TEST_F(TakeoverTest, PlacementMeetsTheItemThatOpensThePopup)
{
    menu->popup(QPoint(50, 60));
    const int h = windowSize().height();
    const int screen = gdi::GetSystemMetrics(gdi::SM_CYSCREEN);
    struct Case {
        bool inBar;
        RECT item;
        bool rightJustified;
        POINT proposed;
        POINT expected;
        const char* what;
    };
    // The expected values follow from the item: below the bar, bottom 39 gives y = 38; upward with
    // h = 100, top 300 gives 300 - 96 = 204, so the window ends at 304. A submenu that would run
    // off the screen is moved up to screen - h. In the last case 2 - (h - 4) would be negative, so
    // y becomes 0.
    const Case cases[] = {
        {true, {40, 20, 90, 39}, false, {40, 45}, {40, 38}, "bar, room below: one above the item's bottom"},
        {true, {40, 300, 90, 319}, false, {40, 100}, {40, 300 - (h - 4)}, "bar, opened upward: overlaps by 4"},
        {true, {40, 20, 90, 39}, true, {40, 45}, {45, 38}, "bar, right-justified: 5 to the right"},
        {false, {40, 100, 90, 123}, false, {95, 110}, {95, 100}, "submenu at its item's top"},
        {false, {40, screen - 30, 90, screen - 7}, false, {95, screen - 30}, {95, screen - h}, "submenu clamped"},
        {false, {40, 100, 90, 123}, true, {95, 110}, {98, 100}, "submenu, right-justified: 3"},
        {true, {40, 2, 90, 21}, false, {40, 10}, {40, 0}, "never above the screen"},
    };
    for (const Case& c : cases) {
        // Set before the move, because the position is corrected while SetWindowPos is being
        // carried out.
        owner.selected = MenuWindowOwner::Selection{c.inBar, c.item, c.rightJustified};
        SetWindowPos(hwnd(), 0, c.proposed.x, c.proposed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(menu->pos(), QPoint(c.expected.x, c.expected.y)) << c.what;
        // What is remembered is the corrected position, not the one passed in.
        EXPECT_EQ(takeover.lastProposedPosition().x, c.expected.x) << c.what;
        EXPECT_EQ(takeover.lastProposedPosition().y, c.expected.y) << c.what;
    }
    // No selection: placed as proposed and remembered; a size change alone moves nothing.
    owner.selected.reset();
    SetWindowPos(hwnd(), 0, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(menu->pos(), QPoint(70, 80));
    // SWP_NOMOVE makes the two zeros meaningless, so they must not replace the remembered 70 and
    // 80.
    SetWindowPos(hwnd(), 0, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(takeover.lastProposedPosition().x, 70);
    EXPECT_EQ(takeover.lastProposedPosition().y, 80);
}

TEST_F(TakeoverTest, NcCalcSizeWithoutParametersStoresNothing)
{
    menu->popup(QPoint(50, 60));
    RECT rect{0, 0, 100, 100};
    // With wParam 0 lParam is a single RECT and not NCCALCSIZE_PARAMS; the rectangle must come
    // back as it went in.
    EXPECT_EQ(SendMessageA(hwnd(), WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&rect)), 0);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 100);
}

} // namespace
