// A send as the user walks it: the account entered in the settings dialog, then "Enviar"; and
// the sends that cannot go, each told in the composer, which is usable again afterwards.
#include "tests/composer/EndToEndWindow.h"

#include "platform/controls/ListView.h"
#include "tests/platform/editing/WhenModal.h"
#include "tests/support/ParsedMail.h"
#include "tests/composer/DialogsAnsweredOk.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

using velmora::DialogRequest;

namespace {

class SendPathsTest : public ::testing::Test {
protected:
    SendPathsTest()
    {
        form().TxtPara()->setText(QStringLiteral("Ana Gómez <ana@example.com>"));
        form().TxtAsunto()->setText(QStringLiteral("Cifras"));
    }

    velmora::Form1& form() { return window.form(); }

    // Presses "Enviar" and waits until a message box is shown and the window is usable again;
    // gives the boxes shown.
    QList<DialogRequest> sendExpectingABox()
    {
        DialogsAnsweredOk dialogs;
        window.clickMainToolbar(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests.isEmpty(); }, 30000)) << "no message box was shown";
        EXPECT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 10000))
            << "the window stayed disabled";
        EXPECT_TRUE(form().menuBar()->isEnabled());
        return dialogs.requests;
    }

    // A failure box as delivery shows them: its text, OK only, no icon, owned by the window.
    void expectFailureBox(const QList<DialogRequest>& boxes, const QString& part)
    {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].kind, velmora::DialogKind::MessageBox);
        EXPECT_EQ(boxes[0].owner, &form());
        EXPECT_EQ(boxes[0].style, velmora::kMbOk);
        EXPECT_TRUE(boxes[0].text.contains(part)) << boxes[0].text.toStdString();
        EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("secreta")));
    }

    EndToEndWindow window;
};

TEST_F(SendPathsTest, AnAccountEnteredInTheDialogIsTheOneTheNextSendUses)
{
    SmtpFixture server(SmtpFixture::Options().withLogin(QStringLiteral("cuenta@ejemplo.com"), QStringLiteral("señal 7")));
    // An installation whose password key is not the default one.
    {
        QFile ini(velmora::settingsFilePath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[velmora]\r\nclave=OtraClave\r\n");
    }
    const auto opened = whenModal<QDialog>([&](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtServer"))->setText(QStringLiteral("127.0.0.1"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPort"))->setText(QString::number(server.port()));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtUser"))->setText(QStringLiteral("cuenta@ejemplo.com"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("señal 7"));
        dialog->findChild<QCheckBox*>(QStringLiteral("chkAut"))->setChecked(true);
        dialog->findChild<QCheckBox*>(QStringLiteral("chkSSL"))->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdAceptar")), Qt::LeftButton);
    });
    window.clickMainToolbar(5);
    ASSERT_TRUE(*opened) << "\"Configurar\" opened no dialog";

    QFile ini(velmora::settingsFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray stored = ini.readAll();
    EXPECT_FALSE(stored.contains("se\xF1""al 7")) << "the password is stored enciphered";
    EXPECT_TRUE(stored.contains("clave=OtraClave")) << "the installation's key is kept";
    const velmora::clsIni settings;
    const QString enciphered = settings.getValue(velmora::settingsFilePath(), velmora::kSectionDatos, velmora::kKeyPassword, QString());
    EXPECT_EQ(settings.Encriptar(QStringLiteral("OtraClave"), enciphered, 2), QStringLiteral("señal 7"))
        << "enciphered with the installation's key";
    EXPECT_NE(settings.Encriptar(QStringLiteral("KorvTund"), enciphered, 2), QStringLiteral("señal 7"));

    ASSERT_EQ(window.send(server), QString());
    const QList<SmtpFixture::Received> received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].login, QStringLiteral("cuenta@ejemplo.com"));
    EXPECT_EQ(received[0].sender, QStringLiteral("cuenta@ejemplo.com"));
    EXPECT_EQ(received[0].recipients, QStringList{QStringLiteral("ana@example.com")});
    EXPECT_EQ(ParsedMail(received[0].data).subject(), QStringLiteral("Cifras"));
}

TEST_F(SendPathsTest, WithoutAnAccountTheSendIsRefusedAndSaysSo)
{
    ASSERT_FALSE(QFile::exists(velmora::settingsFilePath()));
    expectFailureBox(sendExpectingABox(), QStringLiteral("servidor"));
}

TEST_F(SendPathsTest, AnEmptyOrInvalidParaIsRefusedBeforeAnythingIsSent)
{
    SmtpFixture server;
    window.writeAccount(server.port());
    const struct {
        const char* para;
        const char* told; // what the box must name
    } cases[] = {
        {"", "destinatario"},
        {"   ", "destinatario"},
        {"ana en example.com", "«ana en example.com»"},
        {"Ana <ana@>", "«Ana <ana@>»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.para);
        form().TxtPara()->setText(QString::fromUtf8(c.para));
        expectFailureBox(sendExpectingABox(), QString::fromUtf8(c.told));
        EXPECT_EQ(form().TxtPara()->text(), QString::fromUtf8(c.para)) << "what the user typed stays";
    }
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(SendPathsTest, AnAttachmentThatCannotBeReadIsNamedAndNothingIsSent)
{
    SmtpFixture server;
    window.writeAccount(server.port());
    // A file the user may not read. Root reads any file whatever its mode, so there it is a
    // kernel attribute that may only be written.
    QTemporaryDir files;
    QString unreadable = files.filePath(QStringLiteral("privado.pdf"));
    if (geteuid() == 0) {
        unreadable = QStringLiteral("/sys/bus/pci/rescan");
        if (!QFileInfo(unreadable).isFile())
            GTEST_SKIP() << "running as root, and " << unreadable.toStdString() << " is not there to stand for an unreadable file";
    } else {
        QFile file(unreadable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
    }
    ASSERT_FALSE(QFile(unreadable).open(QIODevice::ReadOnly)) << "the file can be read after all";
    form().ListView1()->add(unreadable, QFileInfo(unreadable).fileName(), QString());
    expectFailureBox(sendExpectingABox(), QStringLiteral("«%1»").arg(unreadable));
    EXPECT_EQ(form().ListView1()->count(), 1);
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(SendPathsTest, AnAttachmentWhoseNameLeadsElsewhereSinceItWasListedIsNotSent)
{
    // A link in a shared folder, pointed at another file after the user attached it.
    SmtpFixture server;
    window.writeAccount(server.port());
    QTemporaryDir files;
    const QString chosen = files.filePath(QStringLiteral("informe.pdf"));
    const QString other = files.filePath(QStringLiteral("secreto.txt"));
    const QString link = files.filePath(QStringLiteral("adjunto.pdf"));
    for (const QString& path : {chosen, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == chosen ? "%PDF-1.4 informe\n" : "clave privada\n");
    }
    ASSERT_TRUE(QFile::link(chosen, link));
    window.attachments().AddAttachmentItem(link, *form().ListView1());
    ASSERT_EQ(form().ListView1()->count(), 1);
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(other, link));
    expectFailureBox(sendExpectingABox(), QStringLiteral("«%1» ya no es el archivo que se adjuntó").arg(link));
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(SendPathsTest, ADocumentThatCannotBeReadIsToldAndNothingIsSent)
{
    SmtpFixture server;
    window.writeAccount(server.port());
    // The editing surface's renderer dies, as after a crash: the document can no longer be read.
    QWebEnginePage* page = form().WebBrowser1()->page();
    const qint64 renderer = page->renderProcessPid();
    ASSERT_GT(renderer, 0);
    bool terminated = false;
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, [&] { terminated = true; });
    ASSERT_EQ(::kill(static_cast<pid_t>(renderer), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated; }, 10000));

    expectFailureBox(sendExpectingABox(), QStringLiteral("documento"));
    EXPECT_TRUE(server.received().isEmpty());
}

} // namespace
