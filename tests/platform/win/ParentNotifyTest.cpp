/*
 * Presses mouse buttons on a window with nested child widgets and checks which of their window
 * procedures are told of it by WM_PARENTNOTIFY. The fixture builds window, panel and edit box and
 * waits until the window is exposed. Each test then puts MessageLogs in front of the handles and
 * clicks through the top-level QWindow, so that Qt itself finds the child under the point.
 */
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A window holding a panel that holds an edit box, as the composer holds its fields.
class ParentNotify : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(40, 50, 300, 200);
        panel = new QWidget(&window);
        panel->setGeometry(20, 30, 200, 100);
        field = new QLineEdit(panel);
        field->setGeometry(10, 10, 150, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QWidget* panel = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(ParentNotify, APressOnAChildIsAnnouncedToEveryParentWithAProcedure)
{
    MessageLog top(hwndOf(&window));
    MessageLog middle(hwndOf(panel));
    MessageLog edit(hwndOf(field));
    // The point is in window coordinates: the panel's offset (20, 30), the field's (10, 10) and
    // (5, 6) inside the field add up to (35, 46). The panel's notice counts from the panel's own
    // corner, so its x is 35 - 20 = 15.
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, QPoint(20 + 10 + 5, 30 + 10 + 6));
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, QPoint(20 + 10 + 5, 30 + 10 + 6));

    for (MessageLog* log : {&top, &middle}) {
        const auto notices = log->only({WM_PARENTNOTIFY});
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(LOWORD(notices[0].wParam), WM_RBUTTONDOWN);
    }
    EXPECT_EQ(GET_X_LPARAM(top.only({WM_PARENTNOTIFY})[0].lParam), 35) << "in the parent's client area";
    EXPECT_EQ(GET_Y_LPARAM(top.only({WM_PARENTNOTIFY})[0].lParam), 46);
    EXPECT_EQ(GET_X_LPARAM(middle.only({WM_PARENTNOTIFY})[0].lParam), 15);
    EXPECT_TRUE(edit.only({WM_PARENTNOTIFY}).empty()) << "the child itself gets the button message";
    EXPECT_EQ(edit.only({WM_RBUTTONDOWN}).size(), 1u);
    const std::vector<UINT> order = middle.messages();
    EXPECT_EQ(order.front(), WM_PARENTNOTIFY) << "before anything else of the press";
}

TEST_F(ParentNotify, APressOnTheWindowItselfOrPassedOnByAChildIsNotAnnounced)
{
    auto* label = new QLabel(QStringLiteral("Asunto:"), &window);
    label->setGeometry(240, 150, 50, 20);
    label->show();
    MessageLog top(hwndOf(&window));
    // (280, 20) lies right of the panel, which ends at x 219, and above the label, which starts at
    // y 150, so the window itself is hit.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(280, 20));
    EXPECT_TRUE(top.only({WM_PARENTNOTIFY}).empty());
    EXPECT_EQ(top.only({WM_LBUTTONDOWN}).size(), 1u);

    top.clear();
    // The label leaves the press alone, so Qt hands it on to the window: one notice only.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(250, 160));
    EXPECT_EQ(top.only({WM_PARENTNOTIFY}).size(), 1u);
}

} // namespace
