/*
 * Tests the functions that open a picker, wait for the user and return the choice. Such a call
 * doesn't return while its picker is open, so the user's part is queued beforehand as steps that a
 * timer runs from the waiting call's event loop. The owner keeps the focus throughout: keys are
 * sent to its edit box and have to reach the picker through the window procedures that the entry
 * point replaces while it waits. All tests share the one picker object, so each of them must leave
 * it unloaded. The last tests go on to the colour dialog, partly with a substituted answer and
 * partly with Qt's real dialog.
 */
#include "popups/MdlSuperMenu.h"

#include "platform/controls/ImageList.h"
#include "platform/core/Twips.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/win/Win.h"
#include "popups/FrmSuperMenu.h"
#include "tests/popups/PopupTestSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

using namespace velmora;
using namespace velmora::testing;
using MdlSuperMenu::picker;

namespace {

using Step = std::function<void()>;

// Runs the steps one after another from the event loop while an entry point waits: the first
// once the picker is shown, each next one on a later turn of the loop. Steps not yet run when the
// picker has gone are dropped, so a script never outlives the opening it drives.
void script(std::vector<Step> steps)
{
    // Belongs to the application and deletes itself when done, because the function that starts it
    // returns before the picker is even opened. With an interval of 0 it fires once for each turn
    // of the event loop.
    auto* runner = new QTimer(qApp);
    runner->setInterval(0);
    // Shared by pointer because the lambda isn't mutable: it may change the number pointed to, but
    // not a captured copy.
    auto next = std::make_shared<std::size_t>(0);
    QObject::connect(runner, &QTimer::timeout, [runner, next, steps = std::move(steps)] {
        // Tells the two reasons for a hidden picker apart. Before the first step it hasn't opened
        // yet and the timer keeps waiting; afterwards it has closed and the remaining steps are
        // dropped.
        const bool started = *next > 0;
        if (!picker().isShown()) {
            if (started) {
                runner->stop();
                runner->deleteLater();
            }
            return;
        }
        // The position moves on before the step runs. A step can itself enter an event loop, and a
        // turn of the timer in there must not run the same step again.
        steps[(*next)++]();
        if (*next == steps.size()) {
            runner->stop();
            // Deletion is put off because this code runs inside the timer's own signal.
            runner->deleteLater();
        }
    });
    runner->start();
}

// Counts the pointer moves a window is given.
class MoveCounter : public QObject {
public:
    explicit MoveCounter(QObject* watched) { watched->installEventFilter(this); }
    int moves = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            ++moves;
        // False lets the event through, so counting doesn't change what the owner sees.
        return false;
    }
};

class EntryPointTest : public ::testing::Test {
protected:
    void SetUp() override { setLogicalDpiForTests(96); }
    // The picker outlives the test, so one left loaded here would carry over into the next test.
    void TearDown() override
    {
        EXPECT_FALSE(picker().isLoaded()) << "every entry point unloads the picker";
        setLogicalDpiForTests(0);
    }

    HWND ownerHandle() { return hwndOf(&owner); }
    HWND fieldHandle() { return hwndOf(owner.field()); }
    // The address of the window's procedure, which changes while an entry point has put its own in
    // place. Tests compare it before, during and after a call.
    LONG_PTR procedureOf(HWND hwnd) { return GetWindowLongA(hwnd, GWL_WNDPROC); }
    // Sent to the owner's edit box and not to the picker, because the picker never has the focus.
    void key(Qt::Key k) { QTest::keyClick(owner.field(), k); }
    Step keyStep(Qt::Key k)
    {
        return [this, k] { key(k); };
    }
    // Usable only while the picker is loaded, so it is called from within script steps.
    QWindow* pickerHandle() { return picker().window()->windowHandle(); }

    OwnerWindow owner;
};

// What the owner's close box sends.
void closeBox(QWidget& window)
{
    // A close from the window system is marked spontaneous, unlike one the program asks for
    // itself. The event goes through notify() because sendEvent() would clear that mark again.
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(&window, &close);
}

// Kept for the whole run and filled on the first call. The images are 16 pixels in size, which
// makes the cells smaller than in the tests of the picker window.
ImageList& threeSmileys()
{
    static ImageList list(QSize(16, 16));
    if (list.count() == 0) {
        for (int i = 0; i < 3; ++i) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(QColor(0, 80 * i, 200));
            list.add(QStringLiteral("/smyles/%1.gif").arg(i), picture);
        }
    }
    return list;
}

// Each entry point, opened and left with Esc, as a text of what it returned.
struct EntryPoint {
    const char* name;
    // Results are turned into text, so pickers that return numbers and one that returns a name can
    // share a single loop.
    std::function<QString(HWND)> open;
    QString nothing;
};

std::vector<EntryPoint> entryPoints()
{
    return {
        {"table", [](HWND o) { return QString::number(MdlSuperMenu::ShowTablePicker(o, 0, 0)); }, "0"},
        {"colour", [](HWND o) { return QString::number(MdlSuperMenu::ShowColorPicker(o, 0, 0)); }, "-1"},
        {"font name", [](HWND o) { return MdlSuperMenu::ShowFontNamePicker(o, 0, 0); }, ""},
        {"font size", [](HWND o) { return QString::number(MdlSuperMenu::ShowFontSizePicker(o, 0, 0)); }, "0"},
        {"emoticon",
         [](HWND o) { return QString::number(MdlSuperMenu::ShowSmileyPicker(o, 0, 0, threeSmileys())); }, "0"},
    };
}

TEST_F(EntryPointTest, EscReturnsNothingAndGivesBothProceduresBack)
{
    for (const EntryPoint& entry : entryPoints()) {
        const LONG_PTR ownerBefore = procedureOf(ownerHandle());
        const LONG_PTR fieldBefore = procedureOf(fieldHandle());
        bool replaced = false;
        bool keptActivation = false;
        // The script has to be queued before the entry point is called, since that call blocks
        // until the picker has closed. Its steps may refer to locals of this test for the same
        // reason: they run while the test is still waiting.
        script({[&] {
                    replaced = procedureOf(ownerHandle()) != ownerBefore && procedureOf(fieldHandle()) != fieldBefore;
                    keptActivation = QApplication::activeWindow() == &owner
                                     && QApplication::focusWidget() == owner.field() && picker().isShown();
                },
                keyStep(Qt::Key_Escape)});
        EXPECT_EQ(entry.open(ownerHandle()), entry.nothing) << entry.name;
        EXPECT_TRUE(replaced) << entry.name;
        EXPECT_TRUE(keptActivation) << entry.name << ": the owner keeps the activation and the focus";
        // Both procedures must be the earlier ones again. One left replaced would keep sending the
        // window's messages to a picker that is gone.
        EXPECT_EQ(procedureOf(ownerHandle()), ownerBefore) << entry.name;
        EXPECT_EQ(procedureOf(fieldHandle()), fieldBefore) << entry.name;
    }
}

TEST_F(EntryPointTest, EscOverTheTableGridInsertsNoTable)
{
    int colsShown = 0;
    int rowsShown = 0;
    script({[&] {
                // Cursor and event are moved to the same cell: (75, 45) is the third column and
                // second row. The picker's timer checks the pointer later and must still find it
                // over the grid.
                QCursor::setPos(picker().window()->mapToGlobal(QPoint(75, 45)));
                QTest::mouseMove(pickerHandle(), QPoint(75, 45));
            },
            [&] {
                // Read one step later and just before Esc, which shows that there was a selection
                // to throw away; without it the empty result would prove nothing.
                colsShown = picker().TablaX;
                rowsShown = picker().TablaY;
                key(Qt::Key_Escape);
            }});
    EXPECT_FALSE(MdlSuperMenu::ShowTablePicker(ownerHandle(), 0, 0));
    EXPECT_EQ(colsShown, 3) << "the grid showed 3 por 2 when Esc was pressed";
    EXPECT_EQ(rowsShown, 2);
    // Takes the cursor off the place where the next picker may open, so that it doesn't start with
    // the pointer over it.
    QCursor::setPos(0, 0);
}

TEST_F(EntryPointTest, KeysDriveThePickerAndNeverReachTheFocusedWindow)
{
    bool openAfterLetter = false;
    // The letter neither closes the picker nor is typed into the edit box. Two steps down from
    // nothing lead to index 1, which is the size 2.
    script({keyStep(Qt::Key_A), [&] { openAfterLetter = picker().isShown(); }, keyStep(Qt::Key_Down),
            keyStep(Qt::Key_Down), keyStep(Qt::Key_Return)});
    EXPECT_EQ(MdlSuperMenu::ShowFontSizePicker(ownerHandle(), 0, 0), 2);
    EXPECT_TRUE(openAfterLetter);
    EXPECT_TRUE(static_cast<QLineEdit*>(owner.field())->text().isEmpty()) << "the letter was not typed";

    // Up from nothing wraps to the last font name.
    script({keyStep(Qt::Key_Up), keyStep(Qt::Key_Return)});
    EXPECT_EQ(MdlSuperMenu::ShowFontNamePicker(ownerHandle(), 0, 0), QStringLiteral("Verdana"));
}

TEST_F(EntryPointTest, AButtonPressOnTheOwnerOrOnAChildOfItClosesWithNothing)
{
    const QPoint places[] = {{400, 300}, {50, 20}}; // bare client area; the focused edit box
    for (const QPoint& at : places) {
        bool escaped = false;
        // The Esc, there only so that a picker the press left open is closed, is dropped once the
        // press has closed it.
        script({[&] { QTest::mousePress(owner.windowHandle(), Qt::LeftButton, {}, at); },
                [&] {
                    escaped = true;
                    key(Qt::Key_Escape);
                }});
        EXPECT_EQ(MdlSuperMenu::ShowFontSizePicker(ownerHandle(), 0, 0), 0);
        EXPECT_FALSE(escaped) << "closed by the press at " << at.x() << "," << at.y();
        // Lets the button go again, so that the second place starts with it up.
        QTest::mouseRelease(owner.windowHandle(), Qt::LeftButton, {}, at);
    }
}

TEST_F(EntryPointTest, PointerMovesOverTheOwnerKeepItOpen)
{
    bool open = false;
    int movesSeen = 0;
    // Watches the owner's window handle, to show that the moves really arrived. Otherwise a picker
    // that stayed open might merely have been left in peace.
    MoveCounter counter(owner.windowHandle());
    script({[&] { QTest::mouseMove(owner.windowHandle(), QPoint(400, 300)); },
            [&] { QTest::mouseMove(owner.windowHandle(), QPoint(420, 310)); },
            [&] {
                movesSeen = counter.moves;
                open = picker().isShown();
            },
            keyStep(Qt::Key_Escape)});
    MdlSuperMenu::ShowFontNamePicker(ownerHandle(), 0, 0);
    EXPECT_GE(movesSeen, 2) << "both moves reached the owner before the picker was looked at";
    EXPECT_TRUE(open);
}

TEST_F(EntryPointTest, PointerFromTheOwnerOntoThePickerKeepsItOpenAndPicks)
{
    script({[&] { QTest::mouseMove(owner.windowHandle(), QPoint(300, 300)); },
            [&] {
                // The window system tells the owner that the pointer left it for the picker.
                QEvent leave(QEvent::Leave);
                // Sent by hand because the simulated moves go to one window each and so may not
                // produce the leave that a real pointer crossing over would.
                QApplication::sendEvent(&owner, &leave);
                QTest::mouseMove(pickerHandle(), QPoint(100, 15));
            },
            [&] { QTest::mouseClick(pickerHandle(), Qt::LeftButton, {}, QPoint(100, 15)); }});
    // y = 15 lies in the first font item, from 2 to 30.
    EXPECT_EQ(MdlSuperMenu::ShowFontNamePicker(ownerHandle(), 0, 0), QStringLiteral("Arial"));
    EXPECT_EQ(QApplication::activeWindow(), &owner) << "a click on the picker leaves the owner active";
    EXPECT_EQ(QApplication::focusWidget(), owner.field());
}

TEST_F(EntryPointTest, ThePickerStaysOpenWhileTheOwnerSitsIdle)
{
    // A move onto the picker arms its pointer check; the picker is looked at only once that
    // check has run on its own and stopped its timer, with the owner left alone meanwhile.
    bool armed = false;
    bool open = false;
    // A timer of its own, because the script would run its next step on the next turn of the loop
    // whether or not the picker's check had taken place. This one comes back until the check is
    // over.
    auto* afterCheck = new QTimer(qApp);
    QObject::connect(afterCheck, &QTimer::timeout, [&, afterCheck] {
        if (picker().timerArmed())
            return;
        afterCheck->stop();
        afterCheck->deleteLater();
        open = picker().isShown();
        // Ends the waiting call; nothing else in this test closes the picker.
        key(Qt::Key_Escape);
    });
    script({[&] {
        QTest::mouseMove(pickerHandle(), QPoint(20, 10));
        // Noted before the polling starts. If the move hadn't armed the timer, the poll would look
        // at once and prove nothing, which is why the test also checks this flag.
        armed = picker().timerArmed();
        afterCheck->start(0);
    }});
    MdlSuperMenu::ShowFontSizePicker(ownerHandle(), 0, 0);
    EXPECT_TRUE(armed);
    EXPECT_TRUE(open) << "nothing the user did closed it";
}

TEST_F(EntryPointTest, TheCloseBoxClosesThePickerAndNotTheOwner)
{
    // The close event has to be used up by the waiting entry point: the picker goes with its
    // nothing value and the owner stays visible.
    script({[&] { closeBox(owner); }});
    EXPECT_EQ(MdlSuperMenu::ShowColorPicker(ownerHandle(), 0, 0), -1);
    EXPECT_TRUE(owner.isVisible());
}

TEST_F(EntryPointTest, LosingTheFocusCloses)
{
    // A second field in the same owner, so the focus can move while the owner stays active. The
    // script has no Esc, so the call returns because of the change of focus alone.
    auto* other = new QLineEdit(&owner);
    other->setGeometry(10, 50, 200, 24);
    other->show();
    script({[&] { other->setFocus(); }});
    EXPECT_EQ(MdlSuperMenu::ShowFontNamePicker(ownerHandle(), 0, 0), QString());
}

// Owner and focused window are the same handle here. If its procedure were replaced twice, the
// second saved value could be the replacement itself, and restoring that would leave the window
// with the wrong one.
TEST_F(EntryPointTest, OwnerWithTheFocusItselfGetsItsOwnProcedureBack)
{
    QWidget lone;
    lone.setFocusPolicy(Qt::StrongFocus);
    lone.setGeometry(120, 100, 300, 200);
    lone.show();
    lone.activateWindow();
    lone.setFocus();
    // The focus is known to the window system only once the window is active, and the entry
    // point's treatment of the focused window depends on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lone));
    const HWND handle = hwndOf(&lone);
    ASSERT_EQ(GetFocus(), handle);
    const LONG_PTR before = GetWindowLongA(handle, GWL_WNDPROC);
    bool replaced = false;
    script({[&] { replaced = GetWindowLongA(handle, GWL_WNDPROC) != before; },
            [&] { QTest::keyClick(&lone, Qt::Key_Escape); }});
    EXPECT_EQ(MdlSuperMenu::ShowFontSizePicker(handle, 0, 0), 0);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(GetWindowLongA(handle, GWL_WNDPROC), before);
}

TEST_F(EntryPointTest, ASecondEntryPointWhileOneIsOpenReturnsItsNothingValue)
{
    // A first opening that picks 3 by 2 leaves a table size behind, so the nested calls below have
    // something they could overwrite.
    script({[&] { QTest::mouseClick(pickerHandle(), Qt::LeftButton, {}, QPoint(75, 45)); }});
    ASSERT_TRUE(MdlSuperMenu::ShowTablePicker(ownerHandle(), 0, 0));
    ASSERT_EQ(MdlSuperMenu::TableCols(), 3);
    ASSERT_EQ(MdlSuperMenu::TableRows(), 2);

    std::vector<QString> nested;
    const HWND o = ownerHandle();
    // All five are called from inside a step, while the font size picker is waiting. Each must
    // return at once; a call that waited would hold up the script before its Esc.
    script({[&] {
                for (const EntryPoint& entry : entryPoints())
                    nested.push_back(entry.open(o));
                nested.push_back(QString::number(MdlSuperMenu::TableCols()));
            },
            keyStep(Qt::Key_Escape)});
    EXPECT_EQ(MdlSuperMenu::ShowFontSizePicker(o, 0, 0), 0);
    // In the order of entryPoints(), followed by the column count that the earlier table pick
    // left.
    const std::vector<QString> expected = {"0", "-1", "", "0", "0", "3"};
    EXPECT_EQ(nested, expected) << "nothing values, and the last table size untouched";
}

TEST_F(EntryPointTest, SmileyPickerReturnsTheImagesNumber)
{
    // Image 2 sits in the third cell: (54, 10) to (76, 32).
    script({[&] { QTest::mouseClick(pickerHandle(), Qt::LeftButton, {}, QPoint(60, 20)); }});
    // The cells are 16 + 6 = 22 pixels wide after a margin of 10, so the third starts at 10 + 2 *
    // 22 = 54. Image 2 is reported as 3, which keeps 0 for no pick.
    EXPECT_EQ(MdlSuperMenu::ShowSmileyPicker(ownerHandle(), 0, 0, threeSmileys()), 3);
}

TEST_F(EntryPointTest, MoreColoursOpensTheColourDialog)
{
    struct Case {
        DialogAnswer answer;
        int32_t result;
    };
    const Case cases[] = {
        {DialogAnswer{0, {}, {}, 0}, -1},
        {DialogAnswer{1, {}, {}, rgbValue(0x12, 0x34, 0x56)}, static_cast<int32_t>(rgbValue(0x12, 0x34, 0x56))},
    };
    for (const Case& c : cases) {
        std::vector<DialogRequest> asked;
        bool pickerLoaded = false;
        ScopedDialogResponder responder([&](const DialogRequest& request) {
            asked.push_back(request);
            // Sampled while the request is being answered, the one moment at which the picker is
            // hidden but must not be unloaded yet.
            pickerLoaded = picker().isLoaded() && !picker().isShown();
            return c.answer;
        });
        // Up from nothing goes straight to "Más Colores...", and Return accepts it, which leads to
        // the dialog.
        script({keyStep(Qt::Key_Up), keyStep(Qt::Key_Return)});
        EXPECT_EQ(MdlSuperMenu::ShowColorPicker(ownerHandle(), 0, 0), c.result);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, DialogKind::Color);
        EXPECT_EQ(asked[0].owner, &owner);
        EXPECT_EQ(asked[0].color, 0u);
        EXPECT_TRUE(pickerLoaded) << "the hidden picker stays loaded while the dialog is open";
    }
}

// Answers the real colour dialog once it is up.
void whenColorDialog(std::function<void(QColorDialog&)> act)
{
    // The dialog runs its own event loop inside the call under test, so a timer started beforehand
    // is what gets to act on it. It looks every 20 milliseconds until a colour dialog is modal and
    // visible.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->deleteLater();
        // Stopped before acting, since the action may let the event loop run and the dialog must
        // be answered just once.
        poll->stop();
        act(*dialog);
    });
    poll->start(20);
}

QPushButton* button(QColorDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

TEST_F(EntryPointTest, CustomColoursAreOfferedAgainAtTheNextOpening)
{
    const QColor mine(0x21, 0x43, 0x65);
    whenColorDialog([&](QColorDialog& dialog) {
        dialog.setCurrentColor(mine);
        // The button as the user reads it, in Qt's Spanish.
        bool found = false;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            // The button is found by its Spanish caption, so the test also depends on Qt's
            // translation being in use; with another language it would report the button as not
            // found.
            if (b->text() == QStringLiteral("&Añadir a los colores personalizados")) {
                found = true;
                b->click();
            }
        }
        EXPECT_TRUE(found) << "no \"Añadir a los colores personalizados\" button";
        button(dialog, QDialogButtonBox::Ok)->click();
    });
    // Returns once the script above has pressed OK, and the result must be the colour set in the
    // dialog.
    EXPECT_EQ(MdlSuperMenu::ShowColorDialog(ownerHandle()), static_cast<int32_t>(fromQColor(mine)));

    // Whatever the dialog keeps by itself is wiped; only the program's own table remains.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    bool offered = false;
    whenColorDialog([&](QColorDialog& dialog) {
        // Looks through every slot, because the test asks only that the colour is offered again
        // and not where.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            offered = offered || QColorDialog::customColor(i) == mine;
        button(dialog, QDialogButtonBox::Cancel)->click();
    });
    // Cancel gives -1, and the stored colour has to be offered even though this second opening
    // chooses nothing.
    EXPECT_EQ(MdlSuperMenu::ShowColorDialog(ownerHandle()), -1);
    EXPECT_TRUE(offered);
}

} // namespace
