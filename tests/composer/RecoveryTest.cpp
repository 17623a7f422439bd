// The recovery file: the message being written survives a crash, and goes when it is sent or
// discarded.
#include "tests/composer/EndToEndWindow.h"
#include "tests/composer/ScratchFiles.h"

#include "composer/FrmProgress.h"
#include "composer/MessageChanges.h"
#include "composer/MessageForm.h"
#include "composer/Recovery.h"
#include "composer/StatusStrip.h"
#include "composer/UserWords.h"
#include "composer/StartMessage.h"
#include "composer/OtherWindow.h"
#include "platform/controls/ListView.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "platform/mail/BodyMarkup.h"
#include "tests/platform/editing/Await.h"
#include "tests/support/TestPaths.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QUrl>
#include <csignal>
#include <sys/stat.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// Only the result is set; the other fields of the answer keep their defaults.
DialogAnswer answer(int result)
{
    DialogAnswer a;
    a.result = result;
    return a;
}

// Put on the clipboard as image/png by the paste test, which later waits for the page to report a
// natural width of 1 for it.
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Calls a function when a watched object is about to close.
class OnClose : public QObject {
public:
    // The object is only a filter: it acts once passed to installEventFilter() on the watched
    // object. A filter runs before the watched object handles the event, so act is done while that
    // object has not yet reacted to its close.
    explicit OnClose(std::function<void()> act) : m_act(std::move(act)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_act();
        // Returning false lets the event go on to the watched object, so it still closes as usual.
        return false;
    }

private:
    std::function<void()> m_act;
};

// The recovery file of the program running as process pid, named by its process.
QString runningFile(qint64 pid)
{
    // For process 4321 the pattern is recuperacion-4321-*.json. The lock beside the file ends in
    // .lock and so does not match. With no match the result is a null string, which QFile cannot
    // open, so the loops that poll with it simply try again.
    const QStringList found = QDir(Recovery::folder()).entryList({QStringLiteral("recuperacion-%1-*.json").arg(pid)}, QDir::Files);
    return found.isEmpty() ? QString() : Recovery::folder() + u'/' + found.first();
}

// Gives the permission bits of path, with the set-id and sticky bits but without the file type, so
// it can be compared with a plain octal such as 0600. When stat() fails it gives -1, which equals
// no expected mode. Links are followed.
int modeOf(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? int(s.st_mode & 07777) : -1;
}

// Gives each test a main window over a state folder of its own. Both accessors look the window up
// at each call, because startAgainAnswering() and several tests replace it: a reference to the
// form or its recovery object must not be held across such a restart. A path needed afterwards has
// to be copied out first, since the new window has another recovery file.
class RecoveryTest : public ::testing::Test {
public:
    Form1& form() { return window->form(); }
    Recovery& recovery() { return *form().recovery(); }
    QString stateFolder() const { return state.filePath(QStringLiteral("velmora")); }

protected:
    void SetUp() override
    {
        // Set before the window is made, so that the window and its recovery object work in the
        // scratch folder from the start. Programs started by the tests get the same folder.
        qputenv("XDG_STATE_HOME", state.path().toUtf8());
        window = std::make_unique<EndToEndWindow>();
    }
    void TearDown() override
    {
        // The window goes first, while the variable still points at the scratch folder, so
        // anything it does on its way out stays there.
        window.reset();
        qputenv("XDG_STATE_HOME", previousState);
    }

    // Saves the message and returns once the save is reported. An ASSERT leaves only this helper,
    // not the test that called it, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // there too.
    void saveAndWait()
    {
        // The wait counts only signals that arrive while it runs, so it relies on the save ending
        // from the event loop, after saveNow() has returned.
        QSignalSpy saved(&recovery(), &Recovery::saved);
        recovery().saveNow();
        ASSERT_TRUE(saved.wait(5000));
    }

    // A window started afresh over the same state folder, as after a crash; returns whether
    // it put a message back, with the questions it asked.
    bool startAgainAnswering(int result, QStringList* asked = nullptr)
    {
        // The old window is destroyed before the new one is made, so the two never overlap. It is
        // not closed first, so the discard question is not put and the recovery file stays on disk
        // as a crash would leave it.
        window.reset();
        window = std::make_unique<EndToEndWindow>();
        ScopedDialogResponder responder([&](const DialogRequest& r) {
            if (asked)
                asked->append(r.text);
            // Only the offer to recover gets the answer under test. Reports that follow it, such
            // as the one about missing attachments, are just acknowledged with OK, yet still
            // recorded in asked.
            return answer(r.text.startsWith(QStringLiteral("Se encontró")) ? result : kIdOk);
        });
        // Taken after the window was replaced, since recovery() now means the new window's object.
        QSignalSpy restored(&recovery(), &Recovery::restored);
        // A true result means that a message was accepted, not that it is in place: the body is
        // loaded afterwards, and restored tells when that is done. Without the wait a caller would
        // look at a half-filled form. When nothing was accepted there is no signal to wait for.
        const bool back = recovery().offerAtStart();
        if (back) {
            EXPECT_TRUE(restored.wait(5000));
        }
        return back;
    }

    // The whole document serialised, head and body attributes included, so that two states can be
    // compared as text.
    QString markup() { return window->eval(QStringLiteral("document.documentElement.outerHTML")).toString(); }

public:
    // Public, like the accessors, because some tests reach it through a RecoveryTest reference: a
    // test is a derived class and may not use protected members through a reference to its base.
    std::unique_ptr<EndToEndWindow> window;

protected:
    // Read while the fixture is constructed, which is before SetUp() changes the variable.
    QByteArray previousState = qgetenv("XDG_STATE_HOME");
    QTemporaryDir state;
    ScratchFiles files;
};

// Fills every part of the message, saves it, replaces the window and compares. Accents, quotes, an
// ampersand and a file name with a space are there to show that nothing is lost in writing and
// reading the file.
TEST_F(RecoveryTest, EverythingComesBackExactlyAfterTheWindowWentWithoutClosing)
{
    const QString stamp = files.write(QStringLiteral("sello.gif"), ScratchFiles::gif());
    // This picture is deleted between the save and the restart, to show that a reference to a
    // missing file comes back unchanged in the body.
    const QString gone = files.write(QStringLiteral("borrada.gif"), ScratchFiles::gif());
    const QString report = files.write(QStringLiteral("informe.txt"), "Cifras\n");
    const QString sheet = files.write(QStringLiteral("hoja de cálculo.csv"), "1;2\n");

    form().TxtPara()->setText(QStringLiteral("Ana Gómez <ana@example.com>"));
    form().TxtCC()->setText(QStringLiteral("luis@example.com"));
    form().TxtCCO()->setText(QStringLiteral("jefa@example.com"));
    form().TxtAsunto()->setText(QStringLiteral("Informe «marzo» & cifras"));
    // Both rows are switched away from their starting state, so a restart that merely kept the
    // defaults would fail the checks below.
    form().SubMnuVer(0)->trigger(); // CC row hidden
    form().SubMnuVer(1)->trigger(); // CCO row shown
    // The markup passes through jsonString() to become a script literal, so its quotes and accents
    // need no escaping by hand. The two addresses are filled in by one arg() call, which does not
    // look for place marks inside the text it has just inserted; percent signs in an address are
    // therefore harmless.
    window->eval(QStringLiteral("document.body.innerHTML = %1; document.body.bgColor = '#ffeecc'; true")
                     .arg(jsonString(QStringLiteral("<p>Hola <b>Ana</b>,</p><p><img src='%1'><img src='%2'></p>"
                                                    "<table border='1'><tr><td>ñ</td></tr></table>")
                                         .arg(QUrl::fromLocalFile(stamp).toString(), QUrl::fromLocalFile(gone).toString()))));
    window->attachments().AddAttachmentItem(report, *form().ListView1());
    window->attachments().AddAttachmentItem(sheet, *form().ListView1());
    form().SubMnuPrioridad(2)->trigger();
    form().SubMnuOpciones(1)->trigger();
    // The first picture must have loaded before the markup is taken and saved, so that the page is
    // settled when it is compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->eval(QStringLiteral("document.images[0].naturalWidth")).toInt() == 1; }, 5000));
    const QString before = markup();
    ASSERT_NO_FATAL_FAILURE(saveAndWait());

    EXPECT_EQ(modeOf(stateFolder()), 0700);
    EXPECT_EQ(modeOf(recovery().filePath()), 0600);
    // The listing is compared as a whole: the message file and its lock and nothing else.
    EXPECT_EQ(QDir(stateFolder()).entryList(QDir::Files), (QStringList{QFileInfo(recovery().filePath()).fileName(),
                                                                          QFileInfo(recovery().filePath()).fileName() + ".lock"}))
        << "no temporary left";

    ASSERT_TRUE(QFile::remove(gone));
    QStringList asked;
    ASSERT_TRUE(startAgainAnswering(kIdYes, &asked));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Se encontró un mensaje sin enviar. ¿Recuperarlo?")});
    EXPECT_EQ(form().TxtPara()->text(), QStringLiteral("Ana Gómez <ana@example.com>"));
    EXPECT_EQ(form().TxtCC()->text(), QStringLiteral("luis@example.com"));
    EXPECT_EQ(form().TxtCCO()->text(), QStringLiteral("jefa@example.com"));
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Informe «marzo» & cifras"));
    EXPECT_FALSE(form().SubMnuVer(0)->isChecked());
    EXPECT_TRUE(form().PicConteiner(1)->isHidden());
    EXPECT_TRUE(form().SubMnuVer(1)->isChecked());
    EXPECT_FALSE(form().PicConteiner(2)->isHidden());
    // Compared with the text taken before the save, so the missing picture's address, the
    // background colour and the table must all be there letter for letter.
    EXPECT_EQ(markup(), before);
    ASSERT_EQ(form().ListView1()->count(), 2);
    EXPECT_EQ(form().ListView1()->key(0), report);
    EXPECT_EQ(form().ListView1()->key(1), sheet);
    EXPECT_EQ(form().priorityIndex(), 2);
    EXPECT_TRUE(form().SubMnuPrioridad(2)->isChecked());
    EXPECT_FALSE(form().SubMnuPrioridad(1)->isChecked());
    EXPECT_TRUE(form().SubMnuOpciones(1)->isChecked());
    // The picture that is gone shows as missing; the other one is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->eval(QStringLiteral("document.images[0].naturalWidth")).toInt() == 1; }, 5000));
    EXPECT_EQ(window->eval(QStringLiteral("document.images[1].complete && document.images[1].naturalWidth")).toInt(), 0);
    EXPECT_TRUE(form().changes()->changed()) << "a recovered message is not discarded without a question";
}

// One of two attachments is deleted after the save. The rest of the message is still restored, and
// a second box, after the question, gives the full path of the one that was dropped.
TEST_F(RecoveryTest, AnAttachmentGoneSinceIsNamedAndLeftOut)
{
    const QString kept = files.write(QStringLiteral("informe.txt"), "x");
    const QString gone = files.write(QStringLiteral("borrador.txt"), "y");
    form().TxtAsunto()->setText(QStringLiteral("Informe"));
    window->attachments().AddAttachmentItem(kept, *form().ListView1());
    window->attachments().AddAttachmentItem(gone, *form().ListView1());
    ASSERT_NO_FATAL_FAILURE(saveAndWait());
    ASSERT_TRUE(QFile::remove(gone));
    QStringList asked;
    ASSERT_TRUE(startAgainAnswering(kIdYes, &asked));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QStringLiteral("Estos adjuntos ya no existen y no se añadieron:\n") + gone);
    ASSERT_EQ(form().ListView1()->count(), 1);
    EXPECT_EQ(form().ListView1()->key(0), kept);
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Informe"));
}

TEST_F(RecoveryTest, AnsweringNoRemovesTheFile)
{
    form().TxtAsunto()->setText(QStringLiteral("Borrador"));
    ASSERT_NO_FATAL_FAILURE(saveAndWait());
    // Copied now, because after the restart recovery() belongs to another window with another
    // path.
    const QString left = recovery().filePath();
    ASSERT_TRUE(QFile::exists(left));
    EXPECT_FALSE(startAgainAnswering(kIdNo));
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(form().TxtAsunto()->text(), QString());
    // A further start, ready to answer Yes, must find no file and so ask nothing.
    QStringList asked;
    EXPECT_FALSE(startAgainAnswering(kIdYes, &asked));
    EXPECT_EQ(asked, QStringList()) << "nothing to offer any more";
}

// Each sample is put in place as a message left behind, and the user says Yes to it. Nothing may
// reach the form, the user must be told, and the bytes must survive under another name.
TEST_F(RecoveryTest, ADamagedFileIsReportedAndSetAside)
{
    // In order: an empty file, one cut off in the middle of a value, plain text, an array where an
    // object is due, an unknown format name, a priority of 7, a number as the recipient, a number
    // as an attachment, and bytes that are no JSON text. The samples from the fifth to the eighth
    // are valid JSON, so only a check of the fields can refuse them. The last has its length given
    // because it contains a zero byte.
    const QByteArray damaged[] = {
        "",
        "{\"formato\":\"velmora-recuperacion-1\",\"para\":\"a@exa",
        "esto no es un mensaje",
        "[1,2,3]",
        "{\"formato\":\"otro\",\"para\":\"\",\"cc\":\"\",\"cco\":\"\",\"asunto\":\"\",\"cuerpo\":\"\",\"campoCC\":true,"
        "\"campoCCO\":false,\"adjuntos\":[],\"prioridad\":1,\"confirmacion\":false}",
        "{\"formato\":\"velmora-recuperacion-1\",\"para\":\"\",\"cc\":\"\",\"cco\":\"\",\"asunto\":\"\",\"cuerpo\":\"\","
        "\"campoCC\":true,\"campoCCO\":false,\"adjuntos\":[],\"prioridad\":7,\"confirmacion\":false}",
        "{\"formato\":\"velmora-recuperacion-1\",\"para\":5,\"cc\":\"\",\"cco\":\"\",\"asunto\":\"\",\"cuerpo\":\"\","
        "\"campoCC\":true,\"campoCCO\":false,\"adjuntos\":[],\"prioridad\":1,\"confirmacion\":false}",
        "{\"formato\":\"velmora-recuperacion-1\",\"para\":\"\",\"cc\":\"\",\"cco\":\"\",\"asunto\":\"\",\"cuerpo\":\"\","
        "\"campoCC\":true,\"campoCCO\":false,\"adjuntos\":[3],\"prioridad\":1,\"confirmacion\":false}",
        QByteArray("\xff\xfe\x00{", 4),
    };
    for (const QByteArray& contents : damaged) {
        // Each sample starts from an empty folder; otherwise the file set aside for the one before
        // would make the count below 2 instead of 1.
        QDir(stateFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(stateFolder()));
        // A name without a process number, unlike those the windows give their own files. It must
        // be offered at start all the same.
        const QString damagedFile = Recovery::folder() + QStringLiteral("/mensaje.json");
        QFile file(damagedFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();

        QStringList asked;
        EXPECT_FALSE(startAgainAnswering(kIdYes, &asked)) << contents.constData();
        // The question comes first and the report second: the damage shows only once the user has
        // agreed to recover.
        ASSERT_EQ(asked.size(), 2) << contents.constData();
        EXPECT_TRUE(asked[1].startsWith(QStringLiteral("No se pudo recuperar el mensaje sin enviar: "))) << asked[1].toStdString();
        EXPECT_FALSE(QFile::exists(damagedFile)) << contents.constData();
        const QStringList aside = QDir(stateFolder()).entryList({QStringLiteral("mensaje-dañado-*.json")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << contents.constData();
        EXPECT_TRUE(asked[1].contains(aside[0])) << "the report says where it went";
        QFile kept(QDir(stateFolder()).filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), contents) << "kept as it was";
        EXPECT_EQ(form().TxtPara()->text(), QString());
        EXPECT_EQ(form().ListView1()->count(), 0);
    }
}

// Three ways a save comes about without saveNow(): an attachment added, an attachment removed, and
// the timer.
TEST_F(RecoveryTest, SavedOnEveryChangeOfTheAttachmentsAndEveryPeriod)
{
    EXPECT_EQ(recovery().savePeriod(), 30s);
    const QString report = files.write(QStringLiteral("informe.txt"), "x");
    // Reads the list of attachments from the file on disk. A missing file gives a marker entry
    // rather than an empty array, so that it cannot be mistaken for a message without attachments.
    const auto savedAttachments = [&] {
        QFile file(recovery().filePath());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray{QStringLiteral("<no file>")};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("adjuntos")).toArray();
    };
    {
        QSignalSpy saved(&recovery(), &Recovery::saved);
        window->attachments().AddAttachmentItem(report, *form().ListView1());
        ASSERT_TRUE(saved.wait(5000));
        EXPECT_EQ(savedAttachments(), QJsonArray{report});
    }
    {
        QSignalSpy saved(&recovery(), &Recovery::saved);
        form().ListView1()->remove(0);
        // The signal also comes when the outcome of the save is that the file is removed, so
        // waiting for it is enough in both cases.
        ASSERT_TRUE(saved.wait(5000));
        EXPECT_FALSE(QFile::exists(recovery().filePath())) << "the message is as it started: nothing to keep";
    }
    // The period's own saves, made short here.
    form().TxtAsunto()->setText(QStringLiteral("Borrador"));
    // Cut from 30 seconds to 10 milliseconds so that the timer fires within the wait. The spy made
    // next misses nothing, as no event loop runs in between.
    recovery().setSavePeriod(10ms);
    QSignalSpy saved(&recovery(), &Recovery::saved);
    ASSERT_TRUE(saved.wait(5000));
    ASSERT_TRUE(QFile::exists(recovery().filePath()));
}

// Runs the same check for each way a message ends, then the opposite case, where the user refuses
// to discard and the file has to stay.
TEST_F(RecoveryTest, RemovedOnSendingNuevoAndADiscardingClose)
{
    SmtpFixture server;
    // The name is printed with a failing check, to tell which way it was. The actions take the
    // fixture as an argument and use its current window, which is replaced on each round.
    const struct {
        const char* how;
        std::function<void(RecoveryTest&)> act;
    } ways[] = {
        {"send", [&](RecoveryTest& t) { ASSERT_EQ(t.window->send(server), QString()); }},
        {"Nuevo", [](RecoveryTest& t) {
             ScopedDialogResponder yes([](const DialogRequest&) { return answer(kIdYes); });
             t.form().SubMnuArchivo(0)->trigger();
         }},
        {"close", [](RecoveryTest& t) {
             ScopedDialogResponder yes([](const DialogRequest&) { return answer(kIdYes); });
             EXPECT_TRUE(t.form().close());
         }},
    };
    for (const auto& way : ways) {
        // Each round needs a fresh window, since the one before has sent, cleared or closed its
        // message. The new one is built before the assignment destroys the old one.
        window = std::make_unique<EndToEndWindow>();
        window->writeAccount(server.port());
        form().TxtPara()->setText(QStringLiteral("ana@example.com"));
        form().TxtAsunto()->setText(QStringLiteral("Acta"));
        ASSERT_NO_FATAL_FAILURE(saveAndWait());
        ASSERT_TRUE(QFile::exists(recovery().filePath())) << way.how;
        way.act(*this);
        EXPECT_FALSE(QFile::exists(recovery().filePath())) << way.how;
    }
    // Answering No to the question keeps it.
    window = std::make_unique<EndToEndWindow>();
    form().TxtAsunto()->setText(QStringLiteral("Otra"));
    ASSERT_NO_FATAL_FAILURE(saveAndWait());
    // With No as the answer, close() is refused and returns false, and the message goes on being
    // written.
    ScopedDialogResponder no([](const DialogRequest&) { return answer(kIdNo); });
    EXPECT_FALSE(form().close());
    EXPECT_TRUE(QFile::exists(recovery().filePath()));
}

// Runs the built program itself rather than a window inside the test, so the file is written and
// abandoned by a process that really dies. It shares the scratch state folder, which lets the
// window here find what was left.
TEST_F(RecoveryTest, TheProgramKilledMidMessageGivesItBack)
{
    const QString report = files.write(QStringLiteral("informe.txt"), "Cifras\n");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    // The offscreen platform lets the program run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(buildDir() + QStringLiteral("/velmora"),
                  {QStringLiteral("mailto:ana@example.org?cc=luis@example.org&subject=Acta%20de%20la%20reuni%C3%B3n"
                                  "&body=Adjunto%20el%20acta.%0D%0ASaludos"),
                   report});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Saved by the program once the file is attached, after the body is in.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile file(runningFile(program.processId()));
        return file.open(QIODevice::ReadOnly)
               && !QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("adjuntos")).toArray().isEmpty();
    }, 30000));
    // SIGKILL cannot be caught, so none of the program's own tidying runs and the file stays as
    // last saved. QProcess reports such a death as a crash exit.
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGKILL), 0);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);

    ASSERT_TRUE(startAgainAnswering(kIdYes));
    EXPECT_EQ(form().TxtPara()->text(), QStringLiteral("ana@example.org"));
    EXPECT_EQ(form().TxtCC()->text(), QStringLiteral("luis@example.org"));
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Acta de la reunión"));
    EXPECT_EQ(window->bodyText().trimmed(), QStringLiteral("Adjunto el acta.\nSaludos"));
    ASSERT_EQ(form().ListView1()->count(), 1);
    EXPECT_EQ(form().ListView1()->key(0), report);
    // Neither the priority nor the receipt was touched in the program, so the values it started
    // with must come back: 1 and off.
    EXPECT_EQ(form().priorityIndex(), 1);
    EXPECT_FALSE(form().SubMnuOpciones(1)->isChecked());
}

// Guards the file format in both directions: a stored file must be understood in full, and saving
// it again must give the same bytes. A change in key order, spacing or field names in the writer
// makes the last check fail.
TEST_F(RecoveryTest, AFileTheEarlierWriterLeftComesBack)
{
    // Written by the program as it was before the message became one value.
    QFile fixture(sourceDir() + QStringLiteral("/tests/composer/data/mensaje-anterior.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // Kept for two comparisons below: the body against its "cuerpo" value, and the whole text
    // against the new save.
    const QByteArray text = fixture.readAll();
    ASSERT_TRUE(QDir().mkpath(stateFolder()));
    ASSERT_TRUE(QFile::copy(fixture.fileName(), Recovery::folder() + QStringLiteral("/mensaje.json")));
    QStringList asked;
    ASSERT_TRUE(startAgainAnswering(kIdYes, &asked));
    // A single question means that no attachment was reported missing. The two licence texts the
    // stored message names must therefore exist on the machine that runs the test.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Se encontró un mensaje sin enviar. ¿Recuperarlo?")}) << "both files are there";

    // Two levels of result: the outer tells whether an answer came at all, the inner whether the
    // form could be read. Both are checked before the message is used.
    const auto read = awaitAnswer<std::optional<mail::ComposedMessage>>([&](auto done) { form().messageForm()->read(done); });
    ASSERT_TRUE(read && *read);
    const mail::ComposedMessage& m = **read;
    EXPECT_EQ(m.to, QStringLiteral("Ana Gómez <ana@example.com>, luis@example.com"));
    EXPECT_EQ(m.cc, QStringLiteral("marta@example.com"));
    EXPECT_EQ(m.bcc, QStringLiteral("jefa@example.com"));
    EXPECT_EQ(m.subject, QStringLiteral("Acta «marzo» & cifras"));
    EXPECT_FALSE(m.ccShown);
    EXPECT_TRUE(m.bccShown);
    EXPECT_EQ(m.markup, QJsonDocument::fromJson(text).object().value(QStringLiteral("cuerpo")).toString()) << "the body as it was";
    // The references come back exactly as the markup writes them: a plain path with its space for
    // the background, %20 left encoded, and the upper-case FILE scheme untouched.
    const mail::BodyReferences references = mail::bodyReferences(m.markup);
    EXPECT_EQ(references.background, QStringLiteral("/var/empty/fondo de página.gif"));
    EXPECT_EQ(references.pictures, (QStringList{QStringLiteral("file:///var/empty/sello%20azul.gif"), QStringLiteral("FILE:///var/empty/firma.png")}));
    EXPECT_EQ(window->eval(QStringLiteral("document.body.bgColor")).toString(), QStringLiteral("#ffeecc"));
    ASSERT_EQ(m.attachments.size(), 2);
    EXPECT_EQ(m.attachments[0].path, QStringLiteral("/usr/share/common-licenses/GPL-3"));
    EXPECT_EQ(m.attachments[1].path, QStringLiteral("/usr/share/common-licenses/Apache-2.0"));
    EXPECT_EQ(m.attachments[1].size, QFileInfo(m.attachments[1].path).size()) << "measured again as listed";
    EXPECT_EQ(m.priority, 2);
    EXPECT_TRUE(m.receipt);
    // Saved again, it is the same file.
    ASSERT_NO_FATAL_FAILURE(saveAndWait());
    QFile saved(recovery().filePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), text);
}

// Removing the file must also cancel a save that is under way; otherwise its late answer would
// write the message again after it was sent or discarded.
TEST_F(RecoveryTest, ASaveStillReadingWhenTheFileGoesWritesNothing)
{
    form().TxtAsunto()->setText(QStringLiteral("Borrador"));
    // No event loop runs between this call and remove(), so the document cannot have answered yet.
    recovery().saveNow();
    // As a send or a discard removes it, while the document's answer is on its way.
    recovery().remove();
    // The document answers in order: once a later read is answered, the save's has been too.
    ASSERT_TRUE(awaitAnswer<std::optional<mail::ComposedMessage>>([&](auto done) { form().messageForm()->read(done); }));
    // The window's writer is waited for as it goes.
    const QString own = recovery().filePath();
    window.reset();
    EXPECT_FALSE(QFile::exists(own));
}

// Two programs at once, each with its message: each keeps a file of its own, and once both are
// killed the next start offers both.
TEST_F(RecoveryTest, TwoProgramsKeepAFileEachAndBothAreOfferedAfterBothAreKilled)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess programs[2];
    const QString addresses[] = {QStringLiteral("primera@example.org"), QStringLiteral("segunda@example.org")};
    QString kept[2];
    // Started in turn: the second program begins only when the first one's file holds its address.
    // That puts the second file later, which the order of the questions below depends on.
    for (int i = 0; i < 2; ++i) {
        programs[i].setProcessEnvironment(environment);
        programs[i].start(buildDir() + QStringLiteral("/velmora"), {QStringLiteral("mailto:") + addresses[i]});
        ASSERT_TRUE(programs[i].waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            kept[i] = runningFile(programs[i].processId());
            QFile file(kept[i]);
            // Checking the address, not just that the file exists, makes sure the program has
            // saved the message it was given.
            return file.open(QIODevice::ReadOnly)
                   && QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("para")).toString() == addresses[i];
        }, 30000)) << i;
    }
    EXPECT_NE(kept[0], kept[1]);
    // While they run, neither file is anybody else's to offer.
    {
        QStringList asked;
        ScopedDialogResponder responder([&](const DialogRequest& r) {
            asked << r.text;
            return answer(kIdNo);
        });
        EXPECT_FALSE(recovery().offerAtStart());
        EXPECT_EQ(asked, QStringList());
    }
    for (QProcess& program : programs) {
        ASSERT_EQ(::kill(pid_t(program.processId()), SIGKILL), 0);
        ASSERT_TRUE(program.waitForFinished(10000));
    }

    // Both offered, the newest first: "No" to it, "Sí" to the other.
    window.reset();
    window = std::make_unique<EndToEndWindow>();
    QStringList asked;
    int answers = 0;
    ScopedDialogResponder responder([&](const DialogRequest& r) {
        asked << r.text;
        // The first question gets No and later ones Yes. As the newest file is offered first, the
        // second program's message is dropped and the first one's is restored.
        return answer(answers++ == 0 ? kIdNo : kIdYes);
    });
    QSignalSpy restored(&recovery(), &Recovery::restored);
    ASSERT_TRUE(recovery().offerAtStart());
    ASSERT_TRUE(restored.wait(5000));
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("Se encontró un mensaje sin enviar. ¿Recuperarlo?")));
    EXPECT_EQ(form().TxtPara()->text(), addresses[0]);
    EXPECT_FALSE(QFile::exists(kept[1])) << "answered No";
    EXPECT_FALSE(QFile::exists(kept[0])) << "taken over by this window";
    // The recovered message has moved to the file of this window, so it remains covered if this
    // process should die as well.
    EXPECT_TRUE(QFile::exists(recovery().filePath()));
    // Nothing of the killed programs is left behind, not even their locks.
    const QString own = QFileInfo(recovery().filePath()).fileName();
    EXPECT_EQ(QDir(Recovery::folder()).entryList(QDir::Files), (QStringList{own, own + QStringLiteral(".lock")}));
}

// Two windows of one program: sending or discarding in one leaves the other's file alone.
TEST_F(RecoveryTest, DiscardingOrSendingInOneWindowLeavesTheOthersFile)
{
    SmtpFixture server;
    // A second window in the same process, beside the one SetUp() made.
    EndToEndWindow other;
    // Into the program folder the last window started set.
    window->writeAccount(server.port());
    // Written out here because saveAndWait() works only on the window of the fixture.
    for (EndToEndWindow* w : {window.get(), &other}) {
        w->form().TxtPara()->setText(QStringLiteral("ana@example.com"));
        w->form().TxtAsunto()->setText(QStringLiteral("Hola"));
        QSignalSpy saved(w->form().recovery(), &Recovery::saved);
        w->form().recovery()->saveNow();
        ASSERT_TRUE(saved.wait(5000));
    }
    const QString othersFile = other.form().recovery()->filePath();
    // Both windows share one process number, so that number alone cannot tell their files apart:
    // the rest of the name has to differ.
    ASSERT_NE(othersFile, recovery().filePath());
    ASSERT_EQ(window->send(server), QString());
    EXPECT_FALSE(QFile::exists(recovery().filePath()));
    EXPECT_TRUE(QFile::exists(othersFile)) << "after a send in the other window";
    // The send has ended the first message, so a new change is made to give "Nuevo" something to
    // discard.
    form().TxtAsunto()->setText(QStringLiteral("Otro"));
    {
        ScopedDialogResponder yes([](const DialogRequest&) { return answer(kIdYes); });
        form().SubMnuArchivo(0)->trigger(); // "Nuevo", discarding
    }
    EXPECT_TRUE(QFile::exists(othersFile)) << "after a discard in the other window";
}

// A link given while a message is taken back is not lost: it opens in a window of its own, the
// program started again.
TEST_F(RecoveryTest, ALinkGivenWhileAMessageIsTakenBackOpensItsOwnWindow)
{
    form().TxtAsunto()->setText(QStringLiteral("El de antes"));
    ASSERT_NO_FATAL_FAILURE(saveAndWait());
    window.reset();
    window = std::make_unique<EndToEndWindow>();
    // Names the built program as the one to start for the other window, since the process running
    // here is the test and not the program.
    setOtherWindowProgramForTests(buildDir() + QStringLiteral("/velmora"));
    {
        ScopedDialogResponder yes([](const DialogRequest&) { return answer(kIdYes); });
        QSignalSpy restored(&recovery(), &Recovery::restored);
        // The earlier message is waiting and a link is given at the same time. The Yes puts the
        // earlier message into this window, so the link has to go elsewhere.
        startMessage(form(), {QStringLiteral("mailto:nueva@example.org?subject=Otra")});
        ASSERT_TRUE(restored.wait(5000));
    }
    setOtherWindowProgramForTests(QString());
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("El de antes"));
    // The recovered message had no recipient. An address here would mean that the link had been
    // mixed into it.
    EXPECT_EQ(form().TxtPara()->text(), QString());

    // The other window says what it holds in its own recovery file, named by its process.
    qint64 otherProcess = 0;
    const bool opened = QTest::qWaitFor([&] {
        for (const QString& name : QDir(Recovery::folder()).entryList({QStringLiteral("recuperacion-*.json")}, QDir::Files)) {
            // The second part between hyphens is the process number: recuperacion-4321-x.json
            // gives 4321. Text that is no number gives 0.
            const qint64 pid = name.section(QLatin1Char('-'), 1, 1).toLongLong();
            QFile file(Recovery::folder() + u'/' + name);
            // This window's own file matches the pattern too and is passed over by its process
            // number.
            if (pid != QCoreApplication::applicationPid() && file.open(QIODevice::ReadOnly)
                && QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("para")).toString()
                       == QStringLiteral("nueva@example.org")) {
                otherProcess = pid;
                return true;
            }
        }
        return false;
    }, 30000);
    // No QProcess object exists here for the other window, so it is ended by its number. The guard
    // matters: kill() with 0 would signal the whole process group, the test included.
    if (otherProcess > 0)
        ::kill(pid_t(otherProcess), SIGKILL);
    EXPECT_TRUE(opened);
}

TEST_F(RecoveryTest, ASaveBegunAsTheSendEndsWritesNothing)
{
    // The save begins as the send ends: the progress sheet closes just before the window hears
    // that the message was sent, in the same turn of the event loop, while the document's
    // answer to the save is still on its way.
    SmtpFixture server;
    window->writeAccount(server.port());
    form().TxtPara()->setText(QStringLiteral("ana@example.com"));
    form().TxtAsunto()->setText(QStringLiteral("Acta"));
    // Starts a save at the moment the progress sheet gets its close event. Declared before the
    // sheet is found, because it must outlive the sending.
    OnClose saveFirst([this] { recovery().saveNow(); });
    DialogsAnsweredOk dialogs;
    window->clickMainToolbar(1);
    // Looked up straight after the click, without an event loop in between, so the sheet has to
    // exist by the time the click returns.
    FrmProgress* sheet = form().findChild<FrmProgress*>();
    ASSERT_TRUE(sheet);
    sheet->installEventFilter(&saveFirst);
    // The main area is enabled again when the sending is over, which serves as the sign that it
    // has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 60000));
    ASSERT_EQ(server.received().size(), 1);
    // The document answers in order: once a later question is answered, the save's has been too.
    window->eval(QStringLiteral("true"));
    const QString own = recovery().filePath();
    window.reset(); // waits for the writer
    EXPECT_FALSE(QFileInfo::exists(own));
}

// Puts symbolic links where the program keeps its recovery file and its word list, and checks that
// the files they point at are neither changed nor taken in.
TEST_F(RecoveryTest, StateFilesThatAreLinksAreNeitherWrittenThroughNorRead)
{
    // What a link points at keeps what it held, however often the program saves.
    const QByteArray foreign = recoveryFileText([] {
        mail::ComposedMessage planted;
        planted.subject = QStringLiteral("Ajeno");
        return planted;
    }());
    const QString target = files.write(QStringLiteral("ajeno.json"), foreign);
    // Nothing has been saved yet, so the folder may not exist, and the link could not be made
    // without it.
    ASSERT_TRUE(QDir().mkpath(stateFolder()));
    const QString own = recovery().filePath();
    ASSERT_TRUE(QFile::link(target, own));

    QStringList dialogs;
    {
        ScopedDialogResponder record([&](const DialogRequest& r) {
            dialogs << r.text;
            return answer(kIdOk);
        });
        form().TxtAsunto()->setText(QStringLiteral("Mío"));
        // Saves twice, because a box at every failed save would interrupt the writing again and
        // again; the recorder must stay empty after both.
        for (int save = 0; save < 2; ++save) {
            recovery().saveNow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !form().Picture1()->text().isEmpty(); }, 5000));
        }
    }
    EXPECT_TRUE(form().Picture1()->text().startsWith(QStringLiteral("No se pudo guardar la copia de recuperación del mensaje: "
                                                                         "es un enlace simbólico")))
        << form().Picture1()->text().toStdString();
    EXPECT_EQ(dialogs, QStringList()) << "told in the strip, not in a box at every save";
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), foreign);
    // The link itself must also stay: the save refuses and does not replace it with a file.
    EXPECT_TRUE(QFileInfo(own).isSymLink());

    // Offered at the next start, the link is set aside unread.
    QStringList asked;
    EXPECT_FALSE(startAgainAnswering(kIdYes, &asked));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains(QStringLiteral("enlace simbólico"))) << asked[1].toStdString();
    EXPECT_NE(form().TxtAsunto()->text(), QStringLiteral("Ajeno"));

    // The word list likewise.
    const QString words = files.write(QStringLiteral("otras.txt"), "ajena\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(UserWords::filePath()).path()));
    // A link cannot be made over an existing name. The result is not checked, as there may be no
    // list yet.
    QFile::remove(UserWords::filePath());
    ASSERT_TRUE(QFile::link(words, UserWords::filePath()));
    EXPECT_FALSE(UserWords::add(QStringLiteral("Velmorita")));
    QFile list(words);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), "ajena\n");
    // Takes the link away again, so that tests run after this one do not meet it in place of the
    // word list.
    ASSERT_TRUE(QFile::remove(UserWords::filePath()));
}

// Follows a pasted picture through its whole life: written as a private file beside the message,
// kept over a restart, and deleted with its folder when the message is discarded.
TEST_F(RecoveryTest, APastedPictureComesBackWithTheMessageAndGoesWithIt)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), kPng);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    QSignalSpy inserted(form().WebBrowser1(), &WebBrowser::contentInserted);
    form().HTML()->execCommand(QStringLiteral("Paste"), false);
    // The insertion may be reported before execCommand() returns or later from the event loop, so
    // both are accepted.
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    const QString source = window->eval(QStringLiteral("document.images[0] && document.images[0].src")).toString();
    const QString picture = QUrl(source).toLocalFile();
    const QString pictures = recovery().picturesFolder();
    EXPECT_EQ(QFileInfo(picture).path(), pictures);
    EXPECT_EQ(modeOf(pictures), 0700);
    EXPECT_EQ(modeOf(picture), 0600);
    ASSERT_NO_FATAL_FAILURE(saveAndWait());

    // The window goes as in a crash; the picture stays with the message.
    ASSERT_TRUE(startAgainAnswering(kIdYes));
    // The address is the same as before the restart: the new window takes over the existing
    // folder, and the pictures are not copied to another one with the body rewritten to match.
    EXPECT_EQ(window->eval(QStringLiteral("document.images[0].src")).toString(), source);
    EXPECT_EQ(recovery().picturesFolder(), pictures) << "the recovered message's pictures are this window's";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->eval(QStringLiteral("document.images[0].naturalWidth")).toInt() == 1; }, 5000));

    ScopedDialogResponder yes([](const DialogRequest&) { return answer(kIdYes); });
    form().SubMnuArchivo(0)->trigger();
    EXPECT_FALSE(QFileInfo::exists(picture));
    EXPECT_FALSE(QFileInfo::exists(pictures));
}

// Plants a recovery file whose body holds things that load, run or redirect, then looks at what
// the restored page still contains. The ordinary text and the real picture have to survive.
TEST_F(RecoveryTest, ARecoveredMessageIsCleanedAsAPasteIs)
{
    const QString picture = files.write(QStringLiteral("foto.gif"), ScratchFiles::gif());
    const QString text = files.write(QStringLiteral("notas.txt"), "privado\n");
    mail::ComposedMessage planted;
    planted.subject = QStringLiteral("Recuperado");
    // %1 is the address of the picture, %2 the plain path of the text file and %3 its address. The
    // text file is named in many places, as style sheet, background, picture, frame, object and
    // link target, so one search for its name covers them together.
    planted.markup = QStringLiteral("<html><head><base href=\"file:///etc/\"><meta http-equiv=\"refresh\" content=\"0\">"
                                    "<link rel=\"stylesheet\" href=\"file://%2\"></head>"
                                    "<body background=\"%2\" onload=\"x()\"><p>Hola</p><img src=\"%1\"><img src=\"%3\">"
                                    "<iframe src=\"%3\"></iframe><object data=\"%3\"></object><script>x()</script>"
                                    "<a href=\"%3\" ping=\"https://rastreo.example/\">notas</a></body></html>")
                         .arg(QUrl::fromLocalFile(picture).toString(), text, QUrl::fromLocalFile(text).toString());
    ASSERT_TRUE(QDir().mkpath(stateFolder()));
    {
        QFile file(Recovery::folder() + QStringLiteral("/mensaje.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recoveryFileText(planted));
    }
    ASSERT_TRUE(startAgainAnswering(kIdYes));
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Recuperado"));
    const QString restored = markup();
    // Nowhere in the page may the name remain, so even the plain link to the local text file loses
    // its address.
    EXPECT_FALSE(restored.contains(QStringLiteral("notas.txt"))) << restored.toStdString();
    EXPECT_FALSE(restored.contains(QStringLiteral("/etc/"))) << restored.toStdString();
    EXPECT_FALSE(restored.contains(QStringLiteral("rastreo"))) << restored.toStdString();
    // Counts what is left of the unwanted elements and attributes in one query; zero means that
    // none of them was kept.
    EXPECT_EQ(window->eval(QStringLiteral("document.querySelectorAll('iframe, object, script, base, link, meta[http-equiv=refresh], "
                                          "[onload], [background]').length")),
              QVariant(0));
    // The local picture keeps its address, so it is the kind of file that decides here: the text
    // file given as a picture is dropped, while the GIF stays.
    EXPECT_EQ(window->eval(QStringLiteral("document.images[0].getAttribute('src')")).toString(), QUrl::fromLocalFile(picture).toString());
    EXPECT_TRUE(window->bodyText().contains(QStringLiteral("Hola")));
}

} // namespace
