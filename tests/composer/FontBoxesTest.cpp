// The two font boxes of the formatting toolbar opening their pickers on the real composer.
#include "composer/Form1.h"
#include "tests/composer/StartedForm1.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "popups/CoolComboBox.h"
#include "popups/FrmSuperMenu.h"
#include "popups/MdlSuperMenu.h"
#include "tests/platform/editing/Await.h"
#include "tests/support/TestPaths.h"

#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace velmora;
using MdlSuperMenu::picker;

namespace {

// Opens the font name and size pickers with real mouse events and checks the result in three
// places: the box, the picker and the document. SetUp leaves a selected paragraph in the focused
// surface, so that a picked font has text to apply to. The press that opens a picker does not
// return until the picker is closed, so whatever happens meanwhile is scheduled on timers
// beforehand.
class FontBoxesTest : public StartedForm1 {
protected:
    bool needsActiveWindow() const override { return true; }

    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's own function; this macro ends SetUp
        // too, before the form is used.
        ASSERT_NO_FATAL_FAILURE(StartedForm1::SetUp());
        // Some text, selected, in the focused editing surface.
        awaitAnswer<QVariant>([&](auto done) {
            // Waiting for the script's answer ensures the paragraph exists before SelectAll runs.
            form->WebBrowser1()->page()->runJavaScript(
                QStringLiteral("document.body.innerHTML = '<p>hola</p>'; document.body.focus();"),
                QWebEngineScript::ApplicationWorld, done);
        });
        form->WebBrowser1()->setFocus();
        form->HTML()->execCommand(QStringLiteral("SelectAll"), false);
    }


    // Asks the document itself what applies at the selection; no answer in time becomes an invalid
    // QVariant, which matches none of the expected values.
    QVariant commandValue(const QString& command)
    {
        return awaitAnswer<QVariant>([&](auto done) { form->HTML()->queryCommandValue(command, done); })
            .value_or(QVariant());
    }

    // Presses the box; `whileOpen` runs from the event loop while its picker waits, after the
    // button has come up again on the box.
    void dropDown(CoolComboBox* box, std::function<void()> whileOpen)
    {
        // The events go to the native window, so the point inside the box is mapped to the form's
        // coordinates.
        QWindow* window = form->windowHandle();
        const QPoint at = box->mapTo(form.get(), QPoint(10, 8));
        // Must be scheduled before the press, which blocks while the picker is open. The callback
        // is copied into the timer, and locals it refers to stay alive because the caller is still
        // waiting in dropDown.
        QTimer::singleShot(20, [=] {
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            whileOpen();
        });
        QTest::mousePress(window, Qt::LeftButton, {}, at);
    }

    void clickPicker(QPoint at)
    {
        // The point is relative to the picker's window and is captured by value, because this
        // function returns before the timer fires.
        QTimer::singleShot(10, [at] {
            QTest::mouseClick(picker().window()->windowHandle(), Qt::LeftButton, {}, at);
        });
    }

};

TEST_F(FontBoxesTest, FontNameBoxOpensItsPickerBelowItselfAndAppliesThePick)
{
    CoolComboBox* box = form->CoolComboBox1();
    // This and the -1 below are values that fail the checks if the callback never runs or finds no
    // picker.
    QPoint pickerAt;
    int32_t stateWhileOpen = -1;
    dropDown(box, [&] {
        pickerAt = picker().isShown() ? picker().window()->pos() : QPoint();
        stateWhileOpen = box->State();
        // The y value is 255: eight rows of 30 are skipped, then half of the ninth.
        clickPicker(QPoint(100, 30 * 8 + 15)); // "Verdana"
    });
    // 30 twips are 2 pixels at 15 twips to the pixel.
    EXPECT_EQ(pickerAt, box->mapToGlobal(QPoint(0, box->height() + 2))) << "30 twips below the box";
    EXPECT_EQ(stateWhileOpen, 2);
    EXPECT_EQ(box->State(), 0);
    EXPECT_EQ(box->Text(), QStringLiteral("Verdana"));
    EXPECT_EQ(commandValue(QStringLiteral("FontName")).toString(), QStringLiteral("Verdana"));
    // The web view may hand its focus to its proxy widget, so either counts as the surface having
    // it back.
    EXPECT_TRUE(form->WebBrowser1()->hasFocus() || form->WebBrowser1()->focusProxy()->hasFocus());
}

TEST_F(FontBoxesTest, FontSizeBoxAppliesThePickedSizeAndKeepsItsTextOnEsc)
{
    CoolComboBox* box = form->CoolComboBox2();
    dropDown(box, [&] { clickPicker(QPoint(100, 80)); }); // "Tamaño 5"
    EXPECT_EQ(box->Text(), QStringLiteral("5"));
    EXPECT_EQ(commandValue(QStringLiteral("FontSize")), QVariant(5));

    // Esc goes to whichever widget holds the focus while the picker is open.
    dropDown(box, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_FALSE(picker().isLoaded());
    EXPECT_EQ(box->Text(), QStringLiteral("5"));
    EXPECT_EQ(box->State(), 0);
    EXPECT_EQ(commandValue(QStringLiteral("FontSize")), QVariant(5));
}

} // namespace
