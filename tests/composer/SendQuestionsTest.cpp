// What the user is asked on the real window before a message goes: an attachment spoken of and
// missing, no subject, pictures from the web (served by a real web server, fetched only after
// the answer). What arrives is read back from the real SMTP server by Python's email.
#include "tests/composer/EndToEndWindow.h"

#include "composer/Form1.h"
#include "composer/FrmProgress.h"
#include "composer/SendMail.h"
#include "composer/UserFolders.h"
#include "platform/controls/ListView.h"
#include "platform/mail/SmtpFailure.h"
#include "tests/composer/ScratchFiles.h"
#include "tests/support/HttpFixture.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PythonEmail.h"

#include <QAction>
#include <QPushButton>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <sys/time.h>

using namespace velmora;

namespace {

const QString kAttachmentQuestion =
    QStringLiteral("El mensaje habla de un adjunto pero no lleva ninguno. ¿Enviarlo de todos modos?");
const QString kSubjectQuestion = QStringLiteral("¿Enviar el mensaje sin asunto?");
// The permission bits a mode shows (Qt's "user" bits repeat the owner's for the process).
constexpr int kOwnerGroupOther = 0x7077;

// A question as it was asked, with what the servers had seen by then.
struct Asked {
    QString text;
    int style = 0;
    qsizetype messagesThen = 0;
    qsizetype fetchesThen = 0;
};

class SendQuestionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fetched pictures are kept in the state folder: one of the test's own.
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        window = std::make_unique<EndToEndWindow>();
        window->writeAccount(server.port());
        form().TxtPara()->setText(QStringLiteral("Ana <ana@ejemplo.es>"));
        form().TxtAsunto()->setText(QStringLiteral("Cifras de marzo"));
    }

    void TearDown() override
    {
        window.reset();
        qunsetenv("XDG_STATE_HOME");
    }

    Form1& form() { return window->form(); }

    void setBody(const QString& bodyAttributes, const QString& content)
    {
        const QString markup = QStringLiteral("<html><head></head><body%1>%2</body></html>").arg(bodyAttributes, content);
        ASSERT_TRUE(awaitAnswer<bool>([&](auto done) { form().HTML()->restoreMarkup(markup, done); }).value_or(false));
    }

    // Presses "Enviar" as a user would and answers every box with answer(); returns once the
    // window is usable again, with the boxes shown in order.
    QList<Asked> send(const std::function<int(const DialogRequest&)>& answer)
    {
        QList<Asked> asked;
        ScopedDialogResponder responder([&](const DialogRequest& request) {
            DialogAnswer given;
            // The same message is sent again and again here: "Sí", and not one of the questions
            // looked at.
            if (request.text == QStringLiteral("Este mensaje ya se envió. ¿Enviarlo otra vez?")) {
                given.result = kIdYes;
                return given;
            }
            asked.append({request.text, request.style, server.received().size(), web.requests().size()});
            given.result = answer(request);
            return given;
        });
        window->clickMainToolbar(1);
        EXPECT_FALSE(form().centralWidget()->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 60000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return asked;
    }

    static QStringList texts(const QList<Asked>& asked)
    {
        QStringList out;
        for (const Asked& a : asked)
            out << a.text;
        return out;
    }

    QTemporaryDir state;
    SmtpFixture server;
    HttpFixture web;
    std::unique_ptr<EndToEndWindow> window;
    ScratchFiles files;
};

TEST_F(SendQuestionsTest, AnAttachmentSpokenOfAndMissingIsAskedAboutBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        QString subject;
        QString body;
        bool attached;
        bool asked;
    };
    const QList<Case> cases = {
        {"in the body", QStringLiteral("Cifras"), QStringLiteral("<p>Hola, te envío adjunto el informe.</p>"), false, true},
        {"in the subject", QStringLiteral("Informe ADJUNTO"), QStringLiteral("<p>Hola</p>"), false, true},
        {"across formatting", QStringLiteral("Cifras"), QStringLiteral("<p>Va el ad<b>jun</b>to.</p>"), false, true},
        {"with a file attached", QStringLiteral("Cifras"), QStringLiteral("<p>te envío adjunto el informe</p>"), true, false},
        {"only inside a link", QStringLiteral("Cifras"),
         QStringLiteral("<p>Está aquí: <a href=\"http://ejemplo.es/adjunto.pdf\">el adjunto</a></p>"), false, false},
        {"only as a link's address", QStringLiteral("Cifras"),
         QStringLiteral("<p>Está en http://ejemplo.es/adjunto.pdf</p>"), false, false},
        {"only in the quoted message", QStringLiteral("Re: Cifras"),
         QStringLiteral("<p>Gracias</p><blockquote><p>Te envío adjunto el informe</p></blockquote>"), false, false},
        {"two blocks do not make one word", QStringLiteral("Cifras"), QStringLiteral("<div>ad</div><div>junto</div>"),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form().TxtAsunto()->setText(c.subject);
        setBody(QString(), c.body);
        if (c.attached)
            form().attachments()->AddAttachmentItem(files.write(QStringLiteral("informe.txt"), "cifras\n"), *form().ListView1());
        const qsizetype before = server.received().size();

        // "No" goes back to the message; nothing has been sent when the question shows.
        QList<Asked> asked = send([](const DialogRequest&) { return kIdNo; });
        if (!c.asked) {
            EXPECT_TRUE(asked.isEmpty()) << texts(asked).join(u'|').toStdString();
            EXPECT_EQ(server.received().size(), before + 1);
        } else {
            ASSERT_EQ(texts(asked), QStringList{kAttachmentQuestion});
            EXPECT_EQ(asked[0].style, kMbYesNo | kMbIconQuestion | kMbDefaultButton2);
            EXPECT_EQ(asked[0].messagesThen, before);
            EXPECT_EQ(server.received().size(), before);
            // "Sí" sends it as it is, once: "Enviar" pressed again, or a send asked for any other
            // way, while the question is up starts nothing.
            asked = send([this](const DialogRequest&) {
                window->clickMainToolbar(1);
                EXPECT_EQ(SendMail::run(form()), nullptr);
                return kIdYes;
            });
            EXPECT_EQ(texts(asked), QStringList{kAttachmentQuestion});
            EXPECT_EQ(asked[0].messagesThen, before);
            ASSERT_EQ(server.received().size(), before + 1);
            EXPECT_EQ(PythonEmail(server.received().last().data).header(QStringLiteral("Subject")), c.subject);
        }
        while (form().ListView1()->count() > 0)
            form().ListView1()->remove(0);
    }
}

TEST_F(SendQuestionsTest, EachQuestionIsAnOptionKeptInTheSettingsFile)
{
    const QString pictureAddress = web.url(QStringLiteral("sol.gif")).toString();
    setBody(QString(), QStringLiteral("<p>te envío adjunto el informe</p><p><img src=\"%1\"></p>").arg(pictureAddress));
    form().TxtAsunto()->setText(QString());
    const QString pictureQuestion =
        QStringLiteral("El mensaje tiene 1 imagen de Internet; muchos programas de correo no la muestran. "
                       "¿Incluirla en el mensaje?");
    struct Option {
        int item;
        QString caption;
        QString key;
        QString question;
    };
    const QList<Option> options = {
        {4, QStringLiteral("Avisar de adjuntos olvidados"), kKeyAvisarAdjuntos, kAttachmentQuestion},
        {5, QStringLiteral("Avisar si falta el asunto"), kKeyAvisarAsunto, kSubjectQuestion},
        {6, QStringLiteral("Preguntar por las imágenes de Internet"), kKeyPreguntarImagenes, pictureQuestion},
    };
    // All on at first: every question, in this order, "Sí" to each but the pictures'.
    const auto answers = [](const DialogRequest& r) { return (r.style & 0xF) == kMbYesNoCancel ? kIdNo : kIdYes; };
    QStringList all;
    for (const Option& option : options) {
        EXPECT_EQ(form().SubMnuOpciones(option.item)->text(), option.caption);
        EXPECT_TRUE(form().SubMnuOpciones(option.item)->isCheckable());
        EXPECT_TRUE(form().SubMnuOpciones(option.item)->isChecked());
        all << option.question;
    }
    EXPECT_EQ(texts(send(answers)), all);
    ASSERT_EQ(server.received().size(), 1);

    for (const Option& option : options) {
        SCOPED_TRACE(option.caption.toStdString());
        form().SubMnuOpciones(option.item)->trigger();
        EXPECT_FALSE(form().SubMnuOpciones(option.item)->isChecked());
        EXPECT_EQ(clsIni().getValue(settingsFilePath(), kSectionVelmora, option.key, QString()), QStringLiteral("0"));
        QStringList expected = all;
        expected.removeOne(option.question);
        EXPECT_EQ(texts(send(answers)), expected);
        // A window started afterwards keeps the choice; turned on again, the question is back.
        {
            const Form1 next;
            EXPECT_FALSE(next.SubMnuOpciones(option.item)->isChecked());
        }
        form().SubMnuOpciones(option.item)->trigger();
        EXPECT_EQ(clsIni().getValue(settingsFilePath(), kSectionVelmora, option.key, QString()), QStringLiteral("1"));
    }
    EXPECT_EQ(texts(send(answers)), all);
    // The web picture went as a link every time: nothing was ever fetched.
    EXPECT_TRUE(web.requests().isEmpty());
    EXPECT_EQ(server.received().size(), 5);
}

TEST_F(SendQuestionsTest, WebPicturesAreFetchedOnlyWhenTheUserSaysSoAndEmbeddedByteForByte)
{
    const QByteArray png = pngBytes();
    web.put(QStringLiteral("sol.gif"), ScratchFiles::gif());
    web.put(QStringLiteral("luna.png"), png);
    web.put(QStringLiteral("nota.gif"), "esto no es una imagen");
    const QString sol = web.url(QStringLiteral("sol.gif")).toString();
    const QString luna = web.url(QStringLiteral("luna.png")).toString();
    const QString missing = web.url(QStringLiteral("falta.gif")).toString();
    const QString notPicture = web.url(QStringLiteral("nota.gif")).toString();
    const QString local = QUrl::fromLocalFile(files.write(QStringLiteral("sello.gif"), ScratchFiles::gif())).toString();
    // luna.png is the background and a picture too; sol.gif shows twice.
    setBody(QStringLiteral(" background=\"%1\"").arg(luna),
            QStringLiteral("<p><img src=\"%1\"><img src=\"%2\"><img src=\"%3\"><img src=\"%4\"><img src=\"%5\">"
                           "<img src=\"%1\"></p>")
                .arg(sol, luna, missing, notPicture, local));
    const QString question = QStringLiteral("El mensaje tiene 4 imágenes de Internet; muchos programas de correo no las "
                                            "muestran. ¿Incluirlas en el mensaje?");

    // "Cancelar", the default, goes back: nothing fetched, nothing sent.
    QList<Asked> asked = send([](const DialogRequest&) { return kIdCancel; });
    ASSERT_EQ(texts(asked), QStringList{question});
    EXPECT_EQ(asked[0].style, kMbYesNoCancel | kMbIconQuestion | kMbDefaultButton3);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_TRUE(web.requests().isEmpty());

    // "No": they go as links, and nothing is fetched.
    EXPECT_EQ(texts(send([](const DialogRequest&) { return kIdNo; })), QStringList{question});
    ASSERT_EQ(server.received().size(), 1);
    EXPECT_TRUE(web.requests().isEmpty());
    {
        const PythonEmail mail(server.received()[0].data);
        const QString html = mail.textOf(QStringLiteral("text/html"));
        for (const QString& address : {sol, luna, missing, notPicture})
            EXPECT_TRUE(html.contains(address)) << address.toStdString();
    }

    // What a send killed long ago left goes; what a send under way in another window keeps
    // stays.
    const QString leftovers = userStateFolder() + QStringLiteral("/imagenes");
    for (const char* name : {"viejo/0", "reciente/0"})
        ASSERT_TRUE(QDir().mkpath(leftovers + QLatin1Char('/') + QLatin1String(name)));
    const timeval twoDaysAgo[2] = {{time(nullptr) - 2 * 86400, 0}, {time(nullptr) - 2 * 86400, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(leftovers + QStringLiteral("/viejo")).constData(), twoDaysAgo), 0);

    // "Sí": fetched after the answer, the two that fail named and left as links.
    QStringList keptFiles;
    asked = send([&](const DialogRequest& request) {
        if (request.text != question) {
            // The fetched pictures are there while the message is being made: the user's alone.
            const QString root = userStateFolder();
            EXPECT_EQ(QFileInfo(root).permissions() & kOwnerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                if (!it.next().contains(QStringLiteral("/imagenes/")))
                    continue;
                keptFiles << it.filePath();
                EXPECT_EQ(it.fileInfo().permissions() & kOwnerGroupOther, QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        return request.text == question ? kIdYes : kIdOk;
    });
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].fetchesThen, 0);
    EXPECT_EQ(asked[1].style, kMbOk | kMbIconWarning);
    EXPECT_EQ(asked[1].text,
              QStringLiteral("Estas imágenes no se pudieron traer y el mensaje las lleva como enlaces:\n\n"
                             "• %1: el servidor respondió «404 Not Found»\n• %2: no es una imagen")
                  .arg(missing, notPicture));
    EXPECT_EQ(keptFiles.size(), 2);
    // Each address once.
    QStringList fetched;
    for (const HttpFixture::Request& r : web.requests())
        fetched << r.path;
    fetched.sort();
    EXPECT_EQ(fetched, (QStringList{QStringLiteral("/falta.gif"), QStringLiteral("/luna.png"), QStringLiteral("/nota.gif"), QStringLiteral("/sol.gif")}));
    // Gone with the send.
    for (const QString& file : keptFiles)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(QDir(leftovers).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("reciente")});

    ASSERT_EQ(server.received().size(), 2);
    const PythonEmail mail(server.received()[1].data);
    const QString html = mail.textOf(QStringLiteral("text/html"));
    QMap<QString, QByteArray> related;
    for (const PythonEmail::Part& part : mail.parts()) {
        if (!part.contentId.isEmpty())
            related.insert(part.contentId.mid(1, part.contentId.size() - 2), part.content);
    }
    // Every cid: reference has its part, with the bytes that were served.
    QMap<QString, QByteArray> referenced;
    const QRegularExpression reference(QStringLiteral("(src|background)=\"cid:([^\"]+)\""));
    for (auto it = reference.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(2);
        ASSERT_TRUE(related.contains(name)) << name.toStdString();
        referenced.insert(name, related.value(name));
    }
    const QList<QByteArray> expected = {png, ScratchFiles::gif(), png, ScratchFiles::gif(), ScratchFiles::gif()};
    EXPECT_EQ(referenced.size(), expected.size());
    EXPECT_EQ(related.size(), expected.size());
    QList<QByteArray> inOrder;
    for (auto it = reference.globalMatch(html); it.hasNext();)
        inOrder << related.value(it.next().captured(2));
    EXPECT_EQ(inOrder, expected);
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1\"").arg(missing)));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1\"").arg(notPicture)));
    EXPECT_FALSE(html.contains(sol));
    EXPECT_FALSE(html.contains(luna));
    // The document shown still shows them from the web.
    const QString shown = awaitAnswer<QString>([&](auto done) { form().HTML()->outerHtml(done); }).value_or(QString());
    EXPECT_TRUE(shown.contains(sol) && shown.contains(luna));
}

} // namespace

TEST_F(SendQuestionsTest, CancelarWhileThePicturesAreFetchedSendsNothing)
{
    setBody(QString(), QStringLiteral("<p><img src=\"%1\"></p>").arg(web.url(QStringLiteral("slow")).toString()));
    QStringList boxes;
    ScopedDialogResponder responder([&](const DialogRequest& request) {
        boxes << request.text;
        DialogAnswer answer;
        answer.result = (request.style & 0xF) == kMbYesNoCancel ? kIdYes : kIdOk;
        return answer;
    });
    window->clickMainToolbar(1);
    // The server holds the picture back; the sheet is up and takes "Cancelar".
    ASSERT_TRUE(QTest::qWaitFor([&] { return !web.requests().isEmpty(); }, 30000));
    auto* sheet = form().findChild<FrmProgress*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    QTest::mouseClick(sheet->CmdCancelar(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 60000));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], mail::kNotSent);
    EXPECT_TRUE(server.received().isEmpty());
}
