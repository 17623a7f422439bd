// The format toolbar mirroring the document after clicks and keys in it.
#include "tests/composer/FormatFixture.h"

#include "composer/ToolbarState.h"
#include "popups/CoolComboBox.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace velmora;

namespace {

class ToolbarStateTest : public FormatFixture {
protected:
    ToolbarState* state() { return form->findChild<ToolbarState*>(); }

    // A click in the document where the element is, and the refresh that follows it.
    void clickOn(const QString& selector)
    {
        QSignalSpy refreshed(state(), &ToolbarState::refreshed);
        QTest::mouseClick(input(), Qt::LeftButton, {}, centreOf(selector));
        ASSERT_TRUE(refreshed.wait(5000)) << selector.toStdString();
    }

    QList<int> pressedButtons()
    {
        QList<int> pressed;
        for (int index = 1; index <= toolbar()->buttonCount(); ++index) {
            if (toolbar()->buttonValue(index))
                pressed.append(index);
        }
        return pressed;
    }
};

TEST_F(ToolbarStateTest, EachButtonShowsItsCommandAtTheCaret)
{
    setBody(QStringLiteral("<p id='plain' style='text-align: left'>texto</p><p id='b'><b><i><u>fuerte</u></i></b></p>"
                           "<p id='c' align='center'>centro</p><p id='r' align='right'>derecha</p>"
                           "<p id='j' align='justify'>junto</p><ol><li id='ol'>uno</li></ol><ul><li id='ul'>dos</li></ul>"));
    const struct {
        const char* selector;
        QList<int> pressed;
    } cases[] = {
        {"#b", {1, 2, 3, 12}}, {"#c", {13}}, {"#r", {14}}, {"#j", {15}},
        {"#ol", {12, 19}},     {"#ul", {12, 20}}, {"#plain", {12}},
    };
    for (const auto& c : cases) {
        clickOn(QString::fromLatin1(c.selector));
        EXPECT_EQ(pressedButtons(), c.pressed) << c.selector;
    }
}

TEST_F(ToolbarStateTest, BoldShowsItsNewStateOnlyAtTheNextClickOrKey)
{
    setBody(QStringLiteral("<p id='t'>palabra</p>"));
    clickOn(QStringLiteral("#t"));
    select(QStringLiteral("#t"));
    EXPECT_FALSE(toolbar()->buttonValue(1));
    QSignalSpy refreshedEarly(state(), &ToolbarState::refreshed);
    clickButton(1);
    ASSERT_TRUE(waitFor(QStringLiteral("!!document.querySelector('b')")));
    // The bold text is there, and one more round trip to the document has come back after it.
    eval(QStringLiteral("true"));
    EXPECT_EQ(refreshedEarly.count(), 0) << "no refresh for the button's own command";
    EXPECT_FALSE(toolbar()->buttonValue(1)) << "not at once";

    QSignalSpy refreshed(state(), &ToolbarState::refreshed);
    QTest::keyClick(input(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_TRUE(toolbar()->buttonValue(1));
}

TEST_F(ToolbarStateTest, FontBoxesShowTheFaceAndSizeAndKeepThemOverAMixedSelection)
{
    setBody(QStringLiteral("<p><font id='a' face='Arial' size='5'>uno</font> <span id='c' style=\"font-family: 'Courier New'\">dos</span></p>"));
    clickOn(QStringLiteral("#a"));
    EXPECT_EQ(form->CoolComboBox1()->Text(), QStringLiteral("Arial"));
    EXPECT_EQ(form->CoolComboBox2()->Text(), QStringLiteral("5"));
    clickOn(QStringLiteral("#c"));
    EXPECT_EQ(form->CoolComboBox1()->Text(), QStringLiteral("Courier New")) << "without quotes";
    EXPECT_EQ(form->CoolComboBox2()->Text(), QStringLiteral("3"));

    // Both, faces and sizes mixed: the boxes keep what they showed.
    select(QStringLiteral("p"));
    QSignalSpy refreshed(state(), &ToolbarState::refreshed);
    state()->RefreshToolbarState();
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(form->CoolComboBox1()->Text(), QStringLiteral("Courier New"));
    EXPECT_EQ(form->CoolComboBox2()->Text(), QStringLiteral("3"));
}

TEST_F(ToolbarStateTest, ARefreshIsOneRoundTrip)
{
    setBody(QStringLiteral("<p id='t'>texto</p>"));
    QSignalSpy refreshed(state(), &ToolbarState::refreshed);
    const int before = doc()->roundTrips();
    state()->RefreshToolbarState();
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(doc()->roundTrips() - before, 1);
}

// Keys and clicks that come while a refresh is in flight start no refresh of their own: they
// wait for it, and one more refresh then shows the document as it is after them.
TEST_F(ToolbarStateTest, RequestsDuringARefreshAreAnsweredByOneRefreshOfTheNewestState)
{
    setBody(QStringLiteral("<p id='t'>palabra</p><p><b id='b'>fuerte</b></p>"));
    clickOn(QStringLiteral("#t"));
    ASSERT_FALSE(toolbar()->buttonValue(1));

    QSignalSpy refreshed(state(), &ToolbarState::refreshed);
    const int before = doc()->roundTrips();
    state()->RefreshToolbarState();
    // The page runs scripts in the order they are sent: this selection comes after the first
    // refresh has read the document, and before anything the waiting requests cause.
    form->WebBrowser1()->page()->runJavaScript(
        QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('b'));"
                       "getSelection().removeAllRanges(); getSelection().addRange(r);"),
        QWebEngineScript::ApplicationWorld);
    for (int key = 0; key < 3; ++key)
        state()->RefreshToolbarState();
    EXPECT_EQ(doc()->roundTrips() - before, 1) << "the waiting requests sent nothing";

    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_FALSE(toolbar()->buttonValue(1)) << "the first refresh read the plain word";
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() == 2; }, 5000));
    EXPECT_TRUE(toolbar()->buttonValue(1)) << "the next one reads the bold word";
    EXPECT_EQ(doc()->roundTrips() - before, 2) << "one refresh for all the waiting requests, none queued after it";
}

} // namespace
