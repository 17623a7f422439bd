// "mailto:" links and files on the command line: read by the program as started from a
// desktop, and the desktop entry that offers it as the mail program.
#include "tests/composer/StartedForm1.h"

#include "composer/MessageRequest.h"
#include "composer/Recovery.h"
#include "composer/StartMessage.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/WebBrowser.h"
#include "tests/platform/editing/PageScript.h"
#include "tests/composer/DialogsAnsweredOk.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace velmora;

namespace {

// One link and the fields it must fill. The strings are UTF-8, and an empty one means that the
// field must stay empty. Tests further down pick rows by their index, so inserting or moving a row
// changes what they check.
struct MailtoCase {
    const char* url;
    const char* to;
    const char* cc;
    const char* bcc;
    const char* subject;
    const char* body;
};

// RFC 6068's own examples (section 6.1 and 6.2), adapted, and Spanish text in UTF-8.
const MailtoCase kMailtoCases[] = {
    {"mailto:chris@example.com", "chris@example.com", "", "", "", ""},
    {"mailto:infobot@example.com?subject=current-issue", "infobot@example.com", "", "", "current-issue", ""},
    {"mailto:infobot@example.com?body=send%20current-issue", "infobot@example.com", "", "", "", "send current-issue"},
    {"mailto:infobot@example.com?body=send%20current-issue%0D%0Asend%20index", "infobot@example.com", "", "", "",
     "send current-issue\r\nsend index"},
    {"mailto:list@example.org?In-Reply-To=%3C3469A91.D10AF4C@example.com%3E", "list@example.org", "", "", "", ""},
    {"mailto:joe@example.com?cc=bob@example.com&body=hello", "joe@example.com", "bob@example.com", "", "", "hello"},
    {"mailto:gorby%25kremvax@example.com", "gorby%kremvax@example.com", "", "", "", ""},
    {"mailto:unlikely%3Faddress@example.com?blat=foop", "unlikely?address@example.com", "", "", "", ""},
    {"mailto:Mike%26family@example.org", "Mike&family@example.org", "", "", "", ""},
    {"mailto:?to=addr1@an.example,addr2@an.example", "addr1@an.example,addr2@an.example", "", "", "", ""},
    {"mailto:addr1@an.example?to=addr2@an.example", "addr1@an.example, addr2@an.example", "", "", "", ""},
    {"MAILTO:ana@example.org?SUBJECT=Hola", "ana@example.org", "", "", "Hola", ""},
    {"mailto:ana@example.org?cc=b@example.org&bcc=oculta@example.org&subject=Caf%C3%A9%20con%20%C3%B1and%C3%BA%20%E2%82%AC"
     "&body=%C2%BFQu%C3%A9%20tal%3F%0D%0AUn%20saludo%2C%20Jos%C3%A9",
     "ana@example.org", "b@example.org", "oculta@example.org", "Café con ñandú €", "¿Qué tal?\r\nUn saludo, José"},
    {"mailto:a@example.org?bcc=x@example.org&bcc=y@example.org", "a@example.org", "", "x@example.org, y@example.org", "", ""},
    {"mailto:a@example.org?subject=1+1", "a@example.org", "", "", "1+1", ""},
};

// Addresses that must be refused whole: nothing of them may reach a header.
const struct {
    // The rows cover encoded line breaks and a zero character, broken escapes such as "%G1" and
    // "abc%4", bytes that are not UTF-8 (C3 opens a two-byte character that 28 cannot continue),
    // and a parameter without "=".
    const char* url;
    // A piece of the expected explanation, looked for inside the whole message.
    const char* why;
} kRefusedCases[] = {
    {"mailto:a@example.org?subject=Hola%0D%0ABcc:%20espia@example.org", "salto de línea"},
    {"mailto:a@example.org?subject=Hola%0ABcc:%20espia@example.org", "salto de línea"},
    {"mailto:a@example.org?cc=b@example.org%0D%0AX-Evil:%201", "salto de línea"},
    {"mailto:a@example.org%0D%0ABcc:%20espia@example.org", "salto de línea"},
    {"mailto:a@example.org?subject=Hola%00", "carácter de control"},
    {"mailto:a@example.org?subject=%G1", "codificado"},
    {"mailto:a@example.org?subject=abc%4", "codificado"},
    {"mailto:a@example.org?subject=%C3%28", "codificado"},
    {"mailto:a@example.org?subject", "nombre=valor"},
};

// Parses without a window. The table fixes several rules: the scheme and the parameter names are
// matched in any case, repeated addresses are joined with ", " while commas inside one value stay
// as written, "+" is not turned into a space, and an unknown parameter such as In-Reply-To is
// passed over without a problem.
TEST(MessageRequestTest, MailtoAddressesFillTheFields)
{
    for (const MailtoCase& c : kMailtoCases) {
        const MessageRequest r = parseCommandLine({QString::fromUtf8(c.url)});
        EXPECT_EQ(r.problem, QString()) << c.url;
        EXPECT_EQ(r.to, QString::fromUtf8(c.to)) << c.url;
        EXPECT_EQ(r.cc, QString::fromUtf8(c.cc)) << c.url;
        EXPECT_EQ(r.bcc, QString::fromUtf8(c.bcc)) << c.url;
        EXPECT_EQ(r.subject, QString::fromUtf8(c.subject)) << c.url;
        EXPECT_EQ(r.body, QString::fromUtf8(c.body)) << c.url;
        EXPECT_TRUE(r.files.isEmpty()) << c.url;
    }
}

TEST(MessageRequestTest, ABrokenOrInjectingAddressIsRefusedWhole)
{
    for (const auto& c : kRefusedCases) {
        const MessageRequest r = parseCommandLine({QString::fromUtf8(c.url)});
        EXPECT_TRUE(r.problem.contains(QString::fromUtf8(c.why))) << c.url << ": " << r.problem.toStdString();
        EXPECT_EQ(r.to + r.cc + r.bcc + r.subject + r.body, QString()) << c.url;
    }
}

// Files and links may come in any order. The parser leaves file arguments as typed: the "file:"
// address keeps its "%20" and is not yet turned into a path. A second link adds nothing to the
// message.
TEST(MessageRequestTest, EveryOtherArgumentIsAFile)
{
    const MessageRequest r = parseCommandLine({QStringLiteral("acta.txt"), QStringLiteral("mailto:a@example.org"),
                                               QStringLiteral("file:///tmp/b%20c.pdf"), QStringLiteral("mailto:b@example.org")});
    EXPECT_EQ(r.files, (QStringList{QStringLiteral("acta.txt"), QStringLiteral("file:///tmp/b%20c.pdf")}));
    EXPECT_EQ(r.to, QStringLiteral("a@example.org")) << "the first address is the message's";
}

// The program itself, started with arguments in folders of its own; what it put into its
// window is read back from the recovery file it keeps of a message being written.
class ProgramRun {
public:
    // The home, state and data folders all point into a temporary folder, so a run does not touch
    // the user's own files and several runs can go on side by side. The offscreen platform lets
    // the program start without a display.
    explicit ProgramRun(const QStringList& arguments, const QString& workingFolder = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        // Relative file arguments are resolved against this folder, so a test that passes one has
        // to name the folder.
        m_process.setWorkingDirectory(workingFolder.isEmpty() ? m_home.path() : workingFolder);
        m_process.start(buildDir() + QStringLiteral("/velmora"), arguments);
    }
    // The program is ended, and its end waited for, before the members are destroyed; otherwise it
    // could still be writing into the temporary folder while that is being deleted.
    ~ProgramRun()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    QString stateHome() const { return m_home.filePath(QStringLiteral("state")); }
    // The program's own recovery file, named by its process.
    QString recoveryFile() const
    {
        const QDir folder(stateHome() + QStringLiteral("/velmora"));
        const QStringList found = folder.entryList({QStringLiteral("recuperacion-%1-*.json").arg(m_process.processId())}, QDir::Files);
        return found.isEmpty() ? QString() : folder.filePath(found.first());
    }

    // The message once the program has saved one that satisfies the condition.
    QJsonObject savedMessage(const std::function<bool(const QJsonObject&)>& complete)
    {
        QJsonObject message;
        // A program that never saves one leaves the last message read for the test to show.
        (void)QTest::qWaitFor([&] {
            // Polled for up to 30 seconds. A file that cannot be opened yet means another try,
            // while a program that has stopped ends the wait at once. Text that is not complete
            // JSON parses to an empty object, which the condition then judges like any other, so
            // conditions should ask for something that an unfinished message lacks.
            QFile file(recoveryFile());
            if (m_process.state() == QProcess::NotRunning || !file.open(QIODevice::ReadOnly))
                return m_process.state() == QProcess::NotRunning;
            message = QJsonDocument::fromJson(file.readAll()).object();
            return complete(message);
        }, 30000);
        return message;
    }

    QProcess& process() { return m_process; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

QString bodyText(const QJsonObject& message)
{
    // The body's markup as the document holds it (line breaks as <br>), without the template's
    // blank lines.
    QString markup = message.value(QStringLiteral("cuerpo")).toString();
    // Looks for the start of the tag and then for the ">" after it, so attributes on the body
    // element are skipped as well. A message without markup gives an empty text.
    const qsizetype start = markup.indexOf(QStringLiteral("<body"));
    markup = markup.mid(markup.indexOf(QLatin1Char('>'), start) + 1);
    return markup.left(markup.indexOf(QStringLiteral("</body>"))).trimmed();
}

TEST(CommandLineTest, TheProgramStartsWithTheLinksFieldsAndTheFilesAttached)
{
    QTemporaryDir files;
    for (const char* name : {"acta.txt", "cifras de marzo.csv"}) {
        QFile file(files.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Row 12 fills all five fields and has accents, a euro sign and a line break, so one start of
    // the program covers them together.
    const MailtoCase& c = kMailtoCases[12];
    // One file by a path relative to the folder it is started in, one as a desktop hands it.
    ProgramRun run({QString::fromUtf8(c.url), QStringLiteral("acta.txt"),
                    QUrl::fromLocalFile(files.filePath(QStringLiteral("cifras de marzo.csv"))).toString()},
                   files.path());
    // The program may save before everything is in place, so the wait goes on until both files are
    // in the message.
    const QJsonObject m = run.savedMessage([](const QJsonObject& m) {
        return m.value(QStringLiteral("adjuntos")).toArray().size() == 2;
    });
    EXPECT_EQ(m.value(QStringLiteral("para")).toString(), QString::fromUtf8(c.to));
    EXPECT_EQ(m.value(QStringLiteral("cc")).toString(), QString::fromUtf8(c.cc));
    EXPECT_EQ(m.value(QStringLiteral("cco")).toString(), QString::fromUtf8(c.bcc)) << "blind copies are never in CC";
    EXPECT_TRUE(m.value(QStringLiteral("campoCC")).toBool());
    EXPECT_TRUE(m.value(QStringLiteral("campoCCO")).toBool()) << "the blind copies are shown to the writer";
    EXPECT_EQ(m.value(QStringLiteral("asunto")).toString(), QString::fromUtf8(c.subject));
    // The encoded line break of the link, "%0D%0A", has become a single <br>.
    EXPECT_EQ(bodyText(m), QStringLiteral("¿Qué tal?<br>Un saludo, José"));
    // Both files end up as absolute local paths, whether they came in as a relative name or as a
    // "file:" address.
    EXPECT_EQ(m.value(QStringLiteral("adjuntos")).toArray(),
              (QJsonArray{files.filePath(QStringLiteral("acta.txt")), files.filePath(QStringLiteral("cifras de marzo.csv"))}));
}

// The chosen rows are a bare address, a subject, a copy with a body, an escaped "%" and an address
// given as a parameter. The runs are held by pointer because a QProcess member can be neither
// copied nor moved.
TEST(CommandLineTest, TheProgramTakesEachLinkAsTyped)
{
    // Started at once, each in its own folders.
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (int i : {0, 1, 5, 6, 9}) {
        runs.push_back(std::make_unique<ProgramRun>(QStringList{QString::fromUtf8(kMailtoCases[i].url)}));
    }
    int k = 0;
    // Must list the same rows in the same order as the loop above, since k simply counts through
    // the runs.
    for (int i : {0, 1, 5, 6, 9}) {
        const MailtoCase& c = kMailtoCases[i];
        // Waits for the address and, if the row has a body, for that body too, as an early save
        // might hold just part of the message. A row without a body has a string that begins with
        // its terminator, so that half of the condition is skipped.
        const QJsonObject m = runs[k++]->savedMessage([&](const QJsonObject& m) {
            return !m.value(QStringLiteral("para")).toString().isEmpty() && (!*c.body || bodyText(m) == QString::fromUtf8(c.body));
        });
        EXPECT_EQ(m.value(QStringLiteral("para")).toString(), QString::fromUtf8(c.to)) << c.url;
        EXPECT_EQ(m.value(QStringLiteral("cc")).toString(), QString::fromUtf8(c.cc)) << c.url;
        EXPECT_EQ(m.value(QStringLiteral("asunto")).toString(), QString::fromUtf8(c.subject)) << c.url;
        EXPECT_EQ(bodyText(m), QString::fromUtf8(c.body)) << c.url;
    }
}

TEST(CommandLineTest, ARefusedLinkStartsAnEmptyMessageStillWithTheFiles)
{
    QTemporaryDir files;
    QFile file(files.filePath(QStringLiteral("acta.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ProgramRun run({QString::fromUtf8(kRefusedCases[0].url), file.fileName()});
    // With the link refused, the attachment is the one thing that tells a filled message from one
    // saved too early.
    const QJsonObject m = run.savedMessage([](const QJsonObject& m) {
        return !m.value(QStringLiteral("adjuntos")).toArray().isEmpty();
    });
    EXPECT_EQ(m.value(QStringLiteral("adjuntos")).toArray(), QJsonArray{file.fileName()});
    for (const char* field : {"para", "cc", "cco", "asunto"})
        EXPECT_EQ(m.value(QLatin1String(field)).toString(), QString()) << field;
    EXPECT_EQ(bodyText(m), QString());
}

// Works on a window inside the test process, where a responder can catch the message box; the runs
// of the separate program above are seen just through their recovery file.
class LinkInWindowTest : public StartedForm1 {};

TEST_F(LinkInWindowTest, TheWindowSaysWhyAndStaysEmpty)
{
    DialogsAnsweredOk dialogs;
    applyMessageRequest(*form, parseCommandLine({QString::fromUtf8(kRefusedCases[0].url)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests.isEmpty(); }, 5000));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("El enlace «mailto:» no es válido: el campo «subject» contiene un salto de "
                                            "línea u otro carácter de control.\nSe abre un mensaje vacío."));
    EXPECT_EQ(dialogs.requests[0].style, kMbOk | kMbIconWarning);
    for (QLineEdit* field : {form->TxtPara(), form->TxtCC(), form->TxtCCO(), form->TxtAsunto()})
        EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(evalInPage(form->WebBrowser1()->page(), QStringLiteral("document.body.innerHTML.trim()")).toString(), QString());
}

TEST_F(LinkInWindowTest, ALinksBodyIsTextNeverMarkup)
{
    applyMessageRequest(*form, parseCommandLine({QStringLiteral(
                                   "mailto:a@example.org?body=%3Cimg%20src%3D%22file%3A%2F%2F%2Fetc%2Fpasswd%22%3E%0A%3Cb%3Ey%3C%2Fb%3E%20%26")}));
    // What the link's body decodes to: the tags have to appear on the page as the characters
    // typed, angle brackets and ampersand included.
    const QString text = QStringLiteral("<img src=\"file:///etc/passwd\">\n<b>y</b> &");
    // The page takes the body in its own time, so the text is polled for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return evalInPage(form->WebBrowser1()->page(), QStringLiteral("document.body.innerText.trim()")).toString() == text;
    }, 5000));
    // Confirms that no element was created from the text. An img element would make the page try
    // to load the local file it names.
    EXPECT_EQ(evalInPage(form->WebBrowser1()->page(), QStringLiteral("document.body.querySelectorAll('img, b').length")).toInt(), 0);
}

TEST_F(LinkInWindowTest, FilesThatAreNotThereAreNamedInOneSentence)
{
    QTemporaryDir folder;
    const QString there = folder.filePath(QStringLiteral("acta.txt"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const struct {
        QStringList missing;
        QString sentence;
    } cases[] = {
        {{folder.filePath(QStringLiteral("falta.pdf"))},
         QStringLiteral("No se encontró el archivo «%1»; el mensaje se abre sin él.").arg(folder.filePath(QStringLiteral("falta.pdf")))},
        {{folder.filePath(QStringLiteral("uno.pdf")), folder.filePath(QStringLiteral("dos.pdf"))},
         QStringLiteral("No se encontraron los archivos «%1», «%2»; el mensaje se abre sin ellos.")
             .arg(folder.filePath(QStringLiteral("uno.pdf")), folder.filePath(QStringLiteral("dos.pdf")))},
    };
    for (const auto& c : cases) {
        form->ListView1()->clear();
        DialogsAnsweredOk dialogs;
        applyMessageRequest(*form, parseCommandLine(QStringList{QStringLiteral("mailto:a@example.org"), there} + c.missing));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests.isEmpty(); }, 5000));
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].text, c.sentence);
        EXPECT_EQ(form->TxtPara()->text(), QStringLiteral("a@example.org"));
        ASSERT_EQ(form->ListView1()->count(), 1) << "the file that is there is attached";
        EXPECT_EQ(form->ListView1()->key(0), there);
    }
}

class LinkFocusTest : public StartedForm1 {
protected:
    bool needsActiveWindow() const override { return true; }
};

// The cursor goes where the link left off: "Para" without one, "Asunto" after its addresses,
// the body after its subject.
TEST_F(LinkFocusTest, TheCursorGoesOnWhereTheLinkLeftOff)
{
    EXPECT_EQ(QApplication::focusWidget(), form->TxtPara());
    const struct {
        const char* url;
        QWidget* (*expected)(Form1&);
    } cases[] = {
        {"mailto:a@example.org", [](Form1& f) -> QWidget* { return f.TxtAsunto(); }},
        {"mailto:a@example.org?subject=Hola", [](Form1& f) -> QWidget* { return f.WebBrowser1()->focusProxy(); }},
    };
    for (const auto& c : cases) {
        form->TxtPara()->setFocus();
        applyMessageRequest(*form, parseCommandLine({QString::fromUtf8(c.url)}));
        QWidget* expected = c.expected(*form);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }, 5000)) << c.url;
    }
}

TEST(DesktopEntryTest, OffersTheProgramForMailtoLinksAndPassesTheirAddress)
{
    const QString entry = sourceDir() + QStringLiteral("/resources/velmora.desktop");
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    EXPECT_EQ(validate.readAllStandardOutput(), QByteArray()) << "not even a hint";
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_TRUE(lines.contains("MimeType=x-scheme-handler/mailto;"));
    EXPECT_TRUE(lines.contains("Exec=velmora %U"));
    // In the language of the program.
    EXPECT_TRUE(lines.contains("GenericName=Redactor de correo HTML"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Comment=Escriba un correo con formato y envíelo por su cuenta SMTP").toUtf8()));
}

} // namespace
