// "¿Descartar el mensaje?" before closing, "Salir" and "Nuevo" lose a changed message, and only then.
#include "tests/composer/EndToEndWindow.h"

#include "composer/MessageChanges.h"
#include "platform/controls/ListView.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>

using namespace velmora;

namespace {

// Each test changes a message in a live window, tries to lose it by one of three routes and
// compares the questions asked with those expected. The shared step puts a dialog responder in
// place, sets off the route and hands back the texts of the dialogs raised meanwhile. The window
// is fixture state that a test may replace: the loops build a new one for each case, because a
// closed or emptied window cannot serve the next. A body change reaches the change tracking later
// than the script that makes it, so it is waited for before a route is tried.
enum class Way { CloseBox, Salir, Nuevo };

// Used for failure messages only; a value that is neither of the first two reads as "Nuevo".
const char* nameOf(Way way)
{
    return way == Way::CloseBox ? "close box" : way == Way::Salir ? "Salir" : "Nuevo";
}

class DiscardQuestionTest : public ::testing::Test {
public:
    // Ask for the form again after the window is replaced, since a reference kept from before
    // would dangle.
    Form1& form() { return window->form(); }

    // Tries to lose the message the given way, answering the question (if any) with `answer`;
    // returns the questions asked.
    QStringList tryToLose(Way way, int answer)
    {
        QStringList asked;
        // The responder is in force only until this method returns, and the list is returned
        // straight after the switch, so a question counts only if it comes up before close() or
        // trigger() is done.
        ScopedDialogResponder responder([&](const DialogRequest& r) {
            asked.append(r.text);
            // EXPECT and not ASSERT: the lambda has to return an answer, and a failing ASSERT
            // returns without a value.
            EXPECT_EQ(r.style, kMbYesNo | kMbIconQuestion | kMbDefaultButton2) << "No is the default";
            DialogAnswer a;
            a.result = answer;
            return a;
        });
        switch (way) {
        case Way::CloseBox:
            form().close();
            break;
        case Way::Salir:
            form().SubMnuArchivo(6)->trigger();
            break;
        case Way::Nuevo:
            form().SubMnuArchivo(0)->trigger();
            break;
        }
        return asked;
    }

    void setBodyByScript(const QString& markup)
    {
        window->eval(QStringLiteral("document.body.innerHTML = %1; true").arg(jsonString(markup)));
        // The document tells the window of a change on its own; wait for that, not for time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form().changes()->changed(); }, 5000));
    }

    // Opening for writing is enough to create the empty file, which is closed when the QFile goes
    // out of scope. The folder belongs to the fixture, so the path stays good when the window is
    // replaced.
    QString attachable()
    {
        const QString path = files.filePath(QStringLiteral("acta.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    std::unique_ptr<EndToEndWindow> window = std::make_unique<EndToEndWindow>();
    QTemporaryDir files;
};

// One row of the table: make changes the message through the fixture, asks tells whether the
// question must follow, and what only labels a failure.
struct Change {
    const char* what;
    std::function<void(DiscardQuestionTest&)> make;
    bool asks;
};

TEST_F(DiscardQuestionTest, AskedExactlyWhenTheBodyTheFieldsOrTheAttachmentsChanged)
{
    const Change changes[] = {
        {"nothing", [](DiscardQuestionTest&) {}, false},
        {"Para typed", [](DiscardQuestionTest& t) { QTest::keyClicks(t.form().TxtPara(), QStringLiteral("ana@example.com")); }, true},
        {"CC", [](DiscardQuestionTest& t) { t.form().TxtCC()->setText(QStringLiteral("b@example.com")); }, true},
        {"CCO", [](DiscardQuestionTest& t) { t.form().TxtCCO()->setText(QStringLiteral("c@example.com")); }, true},
        {"Asunto", [](DiscardQuestionTest& t) { t.form().TxtAsunto()->setText(QStringLiteral("Hola")); }, true},
        {"Asunto typed and rubbed out", [](DiscardQuestionTest& t) {
             // Two letters and two backspaces leave the subject empty as at the start, so what
             // counts is the content and not that keys were pressed.
             QTest::keyClicks(t.form().TxtAsunto(), QStringLiteral("ab"));
             QTest::keyClick(t.form().TxtAsunto(), Qt::Key_Backspace);
             QTest::keyClick(t.form().TxtAsunto(), Qt::Key_Backspace);
         }, false},
        {"body", [](DiscardQuestionTest& t) { t.setBodyByScript(QStringLiteral("<p>Querida Ana:</p>")); }, true},
        {"page colour", [](DiscardQuestionTest& t) {
             // The colour is an attribute of the body element itself and leaves its inner markup
             // as it was, so a comparison of the inner markup alone would miss it.
             t.window->eval(QStringLiteral("document.body.bgColor = '#00ff00'; true"));
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.form().changes()->changed(); }, 5000));
         }, true},
        {"attachment", [](DiscardQuestionTest& t) {
             t.window->attachments().AddAttachmentItem(t.attachable(), *t.form().ListView1());
         }, true},
        {"priority only", [](DiscardQuestionTest& t) { t.form().SubMnuPrioridad(2)->trigger(); }, false},
        {"read receipt only", [](DiscardQuestionTest& t) { t.form().SubMnuOpciones(1)->trigger(); }, false},
        {"CC row hidden", [](DiscardQuestionTest& t) { t.form().SubMnuVer(0)->trigger(); }, false},
    };
    for (const Way way : {Way::CloseBox, Way::Salir, Way::Nuevo}) {
        for (const Change& change : changes) {
            // Three routes times twelve changes make 36 windows. The new window is built before
            // the assignment destroys the old one, so two exist for a moment.
            window = std::make_unique<EndToEndWindow>();
            change.make(*this);
            const QStringList asked = tryToLose(way, kIdYes);
            // The whole list is compared, so a missing question, a second one or another text all
            // fail.
            EXPECT_EQ(asked, change.asks ? QStringList{QStringLiteral("¿Descartar el mensaje?")} : QStringList())
                << nameOf(way) << " after " << change.what;
            // "Nuevo" empties the message but leaves the window open, so only the other two routes
            // must hide it.
            if (way != Way::Nuevo) {
                EXPECT_FALSE(form().isVisible()) << nameOf(way) << " after " << change.what;
            }
        }
    }
}

TEST_F(DiscardQuestionTest, AnsweringNoKeepsEverything)
{
    const QString path = attachable();
    for (const Way way : {Way::CloseBox, Way::Salir, Way::Nuevo}) {
        window = std::make_unique<EndToEndWindow>();
        form().TxtPara()->setText(QStringLiteral("ana@example.com"));
        form().TxtAsunto()->setText(QStringLiteral("Acta"));
        window->attachments().AddAttachmentItem(path, *form().ListView1());
        setBodyByScript(QStringLiteral("<p>Querida Ana:</p>"));
        EXPECT_EQ(tryToLose(way, kIdNo).size(), 1) << nameOf(way);
        EXPECT_TRUE(form().isVisible()) << nameOf(way);
        // Read at once, without waiting: had "Nuevo" gone ahead in spite of the answer, the
        // document would be loading again here.
        EXPECT_EQ(form().WebBrowser1()->ReadyState(), int(WebBrowser::ReadyStateComplete)) << "no reload";
        EXPECT_EQ(window->bodyText().trimmed(), QStringLiteral("Querida Ana:")) << nameOf(way);
        EXPECT_EQ(form().TxtPara()->text(), QStringLiteral("ana@example.com"));
        EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Acta"));
        EXPECT_EQ(form().ListView1()->count(), 1);
        // Asked again next time: the answer changed nothing.
        EXPECT_EQ(tryToLose(way, kIdNo).size(), 1) << nameOf(way);
    }
}

TEST_F(DiscardQuestionTest, AfterNuevoOnlyWhatChangedSinceCounts)
{
    form().TxtPara()->setText(QStringLiteral("ana@example.com"));
    setBodyByScript(QStringLiteral("<p>Primero</p>"));
    ASSERT_EQ(tryToLose(Way::Nuevo, kIdYes).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().WebBrowser1()->ReadyState() == int(WebBrowser::ReadyStateComplete); }, 20000));
    EXPECT_EQ(form().TxtPara()->text(), QStringLiteral("ana@example.com")) << "the recipients stay";
    EXPECT_EQ(tryToLose(Way::Nuevo, kIdYes), QStringList()) << "nothing changed since";
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().WebBrowser1()->ReadyState() == int(WebBrowser::ReadyStateComplete); }, 20000));
    setBodyByScript(QStringLiteral("<p>Segundo</p>"));
    EXPECT_EQ(tryToLose(Way::CloseBox, kIdYes).size(), 1);
}

TEST_F(DiscardQuestionTest, AfterASuccessfulSendNothingIsAsked)
{
    SmtpFixture server;
    window->writeAccount(server.port());
    form().TxtPara()->setText(QStringLiteral("ana@example.com"));
    form().TxtAsunto()->setText(QStringLiteral("Acta"));
    setBodyByScript(QStringLiteral("<p>Enviado</p>"));
    ASSERT_EQ(window->send(server), QString());
    ASSERT_EQ(server.received().size(), 1);
    // The answer is No on purpose: if the question did come up, the window would stay open and the
    // visibility check would fail as well.
    EXPECT_EQ(tryToLose(Way::CloseBox, kIdNo), QStringList());
    EXPECT_FALSE(form().isVisible());
}

} // namespace
