// The window by keyboard as a new user meets it: where the cursor starts, Tab through the fields
// into the body and out of it, Tab in a table, and the file menu's keys.
#include "tests/composer/EndToEndWindow.h"

#include "composer/MessageChanges.h"
#include "composer/SendCommand.h"
#include "composer/StatusStrip.h"
#include "platform/controls/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTime>

#include <functional>

using namespace velmora;

namespace {

// Works the composer window by key presses and checks where the focus goes, what the document
// holds and what is sent. Keys go to the widget that has the focus at that moment, so the window
// must be active first, and after each Tab a test waits for the focus or the caret to arrive
// before it presses the next key. Questions and the print dialog are answered by a scoped
// responder that also records them. The sending test adds a local SMTP server, whose count of
// received messages tells whether a send took place.
class KeyboardTest : public ::testing::Test {
protected:
    // An inactive window has no focus widget, so the tests would have nothing to send their keys
    // to.
    void SetUp() override
    {
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    Form1& form() { return window.form(); }
    // The web view passes its focus on to an inner widget. That proxy is what focusWidget()
    // returns and what takes the typed keys.
    QWidget* body() { return form().WebBrowser1()->focusProxy(); }

    // Where the keys go now, by the name the window gives it.
    QString focusName()
    {
        QWidget* focus = QApplication::focusWidget();
        const std::pair<QWidget*, const char*> known[] = {
            {form().TxtPara(), "Para"}, {form().TxtCC(), "CC"}, {form().TxtCCO(), "CCO"},
            {form().TxtAsunto(), "Asunto"}, {body(), "body"},
        };
        for (const auto& [widget, name] : known)
            if (focus == widget)
                return QString::fromLatin1(name);
        // An unexpected widget is reported by its class name, so a failed comparison shows where
        // the focus went.
        return focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("(none)");
    }

    // Waits for the condition (QTRY_* would return quietly on a time-out, unseen by the test).
    static bool eventually(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        // With nothing focused the failure is recorded here and no key is sent.
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    EndToEndWindow window;
};

TEST_F(KeyboardTest, ANewMessageStartsInParaAndTabGoesThroughTheShownFieldsToTheBody)
{
    EXPECT_EQ(focusName(), QStringLiteral("Para"));
    const struct {
        bool ccShown, ccoShown;
        QString forward;
    } cases[] = {
        {true, false, QStringLiteral("Para>CC>Asunto>body")},
        {true, true, QStringLiteral("Para>CC>CCO>Asunto>body")},
        {false, false, QStringLiteral("Para>Asunto>body")},
    };
    for (const auto& c : cases) {
        // Triggering the menu item toggles the field, and its state carries over from the row
        // before, so it is triggered only when it differs. From the first row to the second only
        // CCO changes; the third turns both off.
        if (form().SubMnuVer(0)->isChecked() != c.ccShown)
            form().SubMnuVer(0)->trigger();
        if (form().SubMnuVer(1)->isChecked() != c.ccoShown)
            form().SubMnuVer(1)->trigger();
        form().TxtPara()->setFocus();
        QStringList visited{focusName()};
        // The longest path has five stops. The limit of 8 ends the loop if Tab goes round without
        // reaching the body.
        while (visited.last() != QLatin1String("body") && visited.size() < 8) {
            press(Qt::Key_Tab);
            // The next Tab must not be sent before the focus has moved, or it would go to the old
            // field and a stop would be recorded twice.
            ASSERT_TRUE(eventually([&] { return focusName() != visited.last(); })) << visited.last().toStdString();
            visited << focusName();
        }
        EXPECT_EQ(visited.join(QLatin1Char('>')), c.forward);
        // Out of the body: back to Asunto, or on round to Para.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        // Asunto is the field just before the body in all three rows, so the way back is the same
        // whichever fields are shown.
        ASSERT_TRUE(eventually([&] { return focusName() == QStringLiteral("Asunto"); })) << focusName().toStdString();
        press(Qt::Key_Tab);
        ASSERT_TRUE(eventually([&] { return focusName() == QStringLiteral("body"); })) << focusName().toStdString();
        press(Qt::Key_Tab, Qt::ControlModifier);
        // Ctrl+Tab is the way forward out of the body, since a plain Tab there belongs to the text
        // and the tables.
        ASSERT_TRUE(eventually([&] { return focusName() == QStringLiteral("Para"); })) << focusName().toStdString();
    }
}

TEST_F(KeyboardTest, TabInTheBodyGoesFromCellToCellAndMakesARowAfterTheLast)
{
    form().TxtAsunto()->setFocus();
    press(Qt::Key_Tab);
    ASSERT_TRUE(eventually([&] { return focusName() == QStringLiteral("body"); })) << focusName().toStdString();
    // The caret is put at the end of the first cell: collapse(false) reduces the range to its end
    // point.
    window.eval(QStringLiteral(
        "document.body.innerHTML = '<p id=\"t\">uno</p><table><tr><td width=\"50%\">a</td><td width=\"50%\">b</td></tr></table>';"
        "var r = document.createRange(); r.selectNodeContents(document.querySelector('td')); r.collapse(false);"
        "getSelection().removeAllRanges(); getSelection().addRange(r); true"));
    // Climbs from the caret's node to the cell around it and answers row:cell:selected text, or
    // none outside a table.
    const QString cellText = QStringLiteral("(function () { var s = getSelection(); var n = s.anchorNode;"
                                            " while (n && n.nodeName !== 'TD') n = n.parentNode;"
                                            " return n ? n.parentNode.rowIndex + ':' + n.cellIndex + ':' + s.toString() : 'none'; })()");
    const QString start = window.eval(QStringLiteral("document.body.innerHTML")).toString();
    press(Qt::Key_Tab);
    // Row 0, cell 1, with its text b selected: Tab selects what the next cell holds instead of
    // only placing the caret.
    ASSERT_TRUE(eventually([&] { return window.eval(cellText).toString() == QStringLiteral("0:1:b"); })) << window.eval(cellText).toString().toStdString();
    press(Qt::Key_Tab);
    // There is no cell after b, so this Tab has to add row 1 and select the non-breaking space in
    // its first cell.
    ASSERT_TRUE(eventually([&] { return window.eval(cellText).toString() == QStringLiteral("1:0:\u00a0"); })) << window.eval(cellText).toString().toStdString();
    // The added row has a second cell too, with the 50% width of the cell above it.
    EXPECT_EQ(window.eval(QStringLiteral("document.querySelectorAll('tr').length + ' ' + "
                                         "document.querySelectorAll('tr')[1].cells[1].getAttribute('width')")).toString(),
              QStringLiteral("2 50%"));
    EXPECT_EQ(focusName(), QStringLiteral("body"));
    EXPECT_NE(start, window.eval(QStringLiteral("document.body.innerHTML")).toString());

    // Outside a table a tab goes into the text.
    window.eval(QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('t'));"
                               " r.collapse(false); getSelection().removeAllRanges(); getSelection().addRange(r); true"));
    press(Qt::Key_Tab);
    // The caret stood at the end of the paragraph, so the tab character follows uno.
    ASSERT_TRUE(eventually([&] { return window.eval(QStringLiteral("document.getElementById('t').textContent")).toString() == QStringLiteral("uno\t"); }));
    EXPECT_EQ(focusName(), QStringLiteral("body"));
}

TEST_F(KeyboardTest, TheFileMenuShowsItsKeysAndTheyWorkFromTheBody)
{
    // The numbers are indexes into the menu's actions. Qt shows the part of the text after the tab
    // character as the item's shortcut.
    const std::pair<int, QString> shown[] = {
        {0, QStringLiteral("Nuevo\tCtrl+N")}, {7, QStringLiteral("Enviar\tCtrl+Intro")},
        {4, QStringLiteral("Imprimir\tCtrl+P")}, {6, QStringLiteral("Salir\tCtrl+Q")},
    };
    for (const auto& [index, text] : shown)
        EXPECT_EQ(form().SubMnuArchivo(index)->text(), text);

    // Each key, pressed in the body of a changed message, asks what its command asks.
    window.eval(QStringLiteral("document.body.innerHTML = 'Hola'; document.body.focus(); true"));
    // The discard question is about a changed message, and the edit made by script is noticed only
    // after a delay, so the test waits for it.
    ASSERT_TRUE(eventually([&] { return form().changes()->changed(); }));
    form().WebBrowser1()->setFocus();
    ASSERT_TRUE(eventually([&] { return focusName() == QStringLiteral("body"); })) << focusName().toStdString();
    const struct {
        int key;
        DialogKind kind;
        QString text;
    } keys[] = {
        {Qt::Key_N, DialogKind::MessageBox, QStringLiteral("¿Descartar el mensaje?")},
        {Qt::Key_Q, DialogKind::MessageBox, QStringLiteral("¿Descartar el mensaje?")},
        {Qt::Key_P, DialogKind::Print, QString()},
    };
    for (const auto& k : keys) {
        // Declared outside the inner block, so the requests can still be read when the responder
        // is gone.
        QList<DialogRequest> asked;
        {
            // Each dialog is refused, with No for a question and 0 for printing, so the message
            // and the window remain for the next key.
            ScopedDialogResponder no([&](const DialogRequest& request) {
                asked << request;
                DialogAnswer answer;
                answer.result = request.kind == DialogKind::MessageBox ? kIdNo : 0;
                return answer;
            });
            press(k.key, Qt::ControlModifier);
            // The wait is inside the responder's scope because the dialog may come only after the
            // key press has returned.
            ASSERT_TRUE(eventually([&] { return asked.size() == 1; })) << k.key;
        }
        EXPECT_EQ(asked[0].kind, k.kind) << k.key;
        EXPECT_EQ(asked[0].text, k.text) << k.key;
        // Ctrl+Q was answered with No, so the window must still be open.
        EXPECT_TRUE(form().isVisible());
    }
}

TEST_F(KeyboardTest, CtrlIntroSendsTellsTheStatusStripAndAsksBeforeSendingTheSameAgain)
{
    SmtpFixture server;
    window.writeAccount(server.port());
    QTest::keyClicks(form().TxtPara(), QStringLiteral("ana@example.com, luis@example.com"));
    QTest::keyClicks(form().TxtCC(), QStringLiteral("eva@example.com"));
    QTest::keyClicks(form().TxtAsunto(), QStringLiteral("Cita"));
    form().TxtAsunto()->setFocus();
    press(Qt::Key_Tab);
    ASSERT_TRUE(eventually([&] { return focusName() == QStringLiteral("body"); })) << focusName().toStdString();
    QTest::keyClicks(body(), QStringLiteral("Hasta el lunes"));
    // Typed keys reach the page with a delay. Sending before the text has arrived could leave part
    // of it out.
    ASSERT_TRUE(eventually([&] { return window.bodyText().contains(QStringLiteral("Hasta el lunes")); }));

    // The line shows hours and minutes, and the minute may change during the send, so the time
    // before and the time after are both accepted.
    const QTime before = QTime::currentTime();
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(eventually([&] { return server.received().size() == 1; }, 60000));
    // The server can have the message before the window has written its line, so this is a wait of
    // its own.
    ASSERT_TRUE(eventually([&] { return !form().Picture1()->text().isEmpty(); }));
    const QTime after = QTime::currentTime();
    // The 3 counts the addresses and not the fields: two in Para and one in CC.
    EXPECT_TRUE(form().Picture1()->text() == sentLine(3, before) || form().Picture1()->text() == sentLine(3, after))
        << form().Picture1()->text().toStdString();
    // One recipient takes the singular, and the hour and minute are padded to two digits, so 9:05
    // is shown as 09:05.
    EXPECT_EQ(sentLine(1, QTime(9, 5)), QStringLiteral("Mensaje enviado a 1 destinatario a las 09:05"));
    EXPECT_EQ(sentLine(3, QTime(16, 42)), QStringLiteral("Mensaje enviado a 3 destinatarios a las 16:42"));
    EXPECT_EQ(server.received()[0].recipients,
              (QStringList{"ana@example.com", "luis@example.com", "eva@example.com"}));

    // The same message again: asked, and "No" sends nothing, "Sí" sends it; a changed one goes
    // without a question.
    const struct {
        const char* name;
        std::function<void()> change;
        int answer;
        QStringList asked;
        // A running total over the rows, not a count for each: it starts at the 1 message sent
        // above, stays at 1 after the No, then grows to 2, 3 and 4.
        qsizetype received;
    } again[] = {
        {"unchanged, No", {}, kIdNo, {QStringLiteral("Este mensaje ya se envió. ¿Enviarlo otra vez?")}, 1},
        {"unchanged, Sí", {}, kIdYes, {QStringLiteral("Este mensaje ya se envió. ¿Enviarlo otra vez?")}, 2},
        {"priority changed", [this] { form().SubMnuPrioridad(2)->trigger(); }, kIdNo, {}, 3},
        {"subject changed", [this] { QTest::keyClicks(form().TxtAsunto(), QStringLiteral(" (2)")); }, kIdNo, {}, 4},
    };
    // The order of the rows matters, as each is compared with the message sent last. The changed
    // rows answer No, so a question asked by mistake would stop the send and be noticed.
    for (const auto& a : again) {
        SCOPED_TRACE(a.name);
        if (a.change)
            a.change();
        QStringList asked;
        ScopedDialogResponder responder([&](const DialogRequest& request) {
            asked << request.text;
            // The second button, No, is the default, so pressing Enter without reading does not
            // send the message twice.
            EXPECT_EQ(request.style, kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
            DialogAnswer answer;
            answer.result = a.answer;
            return answer;
        });
        // Cleared so that the wait below sees the line of this send and not the one left by the
        // send before.
        form().Picture1()->setText(QString());
        const qsizetype had = server.received().size();
        window.clickMainToolbar(1);
        // Only rows that raise the total wait for the server: in the first, 1 is not above 1, and
        // waiting for a new status line would run into the time-out.
        if (a.received > had) {
            ASSERT_TRUE(eventually([&] { return server.received().size() == a.received; }, 60000));
            ASSERT_TRUE(eventually([&] { return !form().Picture1()->text().isEmpty(); }));
        }
        // The window's inner area must be enabled again before the results are compared and the
        // next row uses its fields.
        ASSERT_TRUE(eventually([&] { return form().centralWidget()->isEnabled(); }));
        EXPECT_EQ(asked, a.asked);
        // Checked for the refused send as well, where the total must not have moved.
        EXPECT_EQ(server.received().size(), a.received);
    }
}

} // namespace
