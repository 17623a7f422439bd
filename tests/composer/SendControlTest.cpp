// A send as the user steers it: one at a time however often "Enviar" is pressed, "Cancelar" on
// the sheet, and a server that stops reading in the middle of the message.
#include "composer/FrmProgress.h"
#include "composer/SendMail.h"
#include "platform/controls/ListView.h"
#include "tests/composer/EndToEndWindow.h"
#include "tests/support/ScriptedServer.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

class SendControlTest : public ::testing::Test {
protected:
    SendControlTest()
    {
        form().TxtPara()->setText(QStringLiteral("Ana Gómez <ana@example.com>"));
        form().TxtAsunto()->setText(QStringLiteral("Cifras"));
    }

    velmora::Form1& form() { return window.form(); }

    // A file of random bytes, far more than the line to the server holds while it does not read.
    void attachLargeFile()
    {
        QByteArray content(16 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        const QString path = files.filePath(QStringLiteral("grande.bin"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        form().ListView1()->add(path, QFileInfo(path).fileName(), QString());
    }

    // Waits for the one box that ends a send and for the window to be usable again.
    QString boxAfterTheSend(const DialogsAnsweredOk& dialogs)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests.isEmpty(); }, 30000)) << "no message box was shown";
        EXPECT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 10000)) << "the window stayed disabled";
        EXPECT_TRUE(form().menuBar()->isEnabled());
        EXPECT_EQ(dialogs.requests.size(), 1);
        return dialogs.requests.isEmpty() ? QString() : dialogs.requests.first().text;
    }

    EndToEndWindow window;
    QTemporaryDir files;
};

TEST_F(SendControlTest, TwoQuickClicksOnEnviarSendOneMessage)
{
    // The server takes a second over the message, so that the first send is still under way.
    SmtpFixture server(SmtpFixture::Options().answeringDataAfter(1));
    window.writeAccount(server.port());
    DialogsAnsweredOk dialogs;
    // Where a user clicks, each press and release 30 ms after the one before: the second click
    // lands on the sheet that the first one put up, as the second of a double click.
    velmora::Toolbar* toolbar = form().Toolbar2();
    const QPoint enviar = toolbar->mapTo(&form(), toolbar->buttonRect(1).center());
    QTest::mouseDClick(form().windowHandle(), Qt::LeftButton, {}, enviar, 30);
    // The menu and the key ask for a send by the same way.
    EXPECT_EQ(velmora::SendMail::run(form()), nullptr);
    auto* sheet = form().findChild<velmora::FrmProgress*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible()) << "the second click took the sheet away";

    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received().size() == 1; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 10000));
    // A second send would have begun its envelope while the first one waited for its reply.
    EXPECT_EQ(server.commands().filter(QStringLiteral("MAIL ")).size(), 1) << server.commands().join(u'|').toStdString();
    EXPECT_EQ(server.received().size(), 1);
    EXPECT_TRUE(dialogs.requests.isEmpty());

    // Once it has ended, "Enviar" sends again, the same message once the user says so.
    QStringList asked;
    velmora::ScopedDialogResponder again([&](const velmora::DialogRequest& request) {
        asked << request.text;
        velmora::DialogAnswer yes;
        yes.result = velmora::kIdYes;
        return yes;
    });
    window.clickMainToolbar(1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Este mensaje ya se envió. ¿Enviarlo otra vez?")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.received().size() == 2; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form().centralWidget()->isEnabled(); }, 10000));
}

TEST_F(SendControlTest, CancelarDuringTheUploadSendsNothingAndKeepsTheMessage)
{
    // The server leaves the data unread for a while after 354, as over a slow line.
    SmtpFixture server(SmtpFixture::Options().pausingData(3000));
    window.writeAccount(server.port());
    attachLargeFile();
    DialogsAnsweredOk dialogs;
    window.clickMainToolbar(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.dialogue().contains(QStringLiteral("DATA")); }, 30000));
    auto* sheet = form().findChild<velmora::FrmProgress*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->CmdCancelar()->isVisible());
    QTest::mouseClick(sheet->CmdCancelar(), Qt::LeftButton);

    EXPECT_EQ(boxAfterTheSend(dialogs), QStringLiteral("No se envió el mensaje."));
    // The server has read all that came once it has seen the connection end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.dialogue().contains(QStringLiteral("(closed)")); }, 30000));
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_FALSE(server.dialogue().contains(QStringLiteral("QUIT")));
    EXPECT_EQ(form().TxtPara()->text(), QStringLiteral("Ana Gómez <ana@example.com>"));
    EXPECT_EQ(form().TxtAsunto()->text(), QStringLiteral("Cifras"));
    EXPECT_EQ(form().ListView1()->count(), 1);

    // The same message goes whole when sent again.
    SmtpFixture again;
    window.writeAccount(again.port());
    EXPECT_EQ(window.send(again), QString());
    ASSERT_EQ(again.received().size(), 1);
    EXPECT_GT(again.received().first().data.size(), 16 * 1024 * 1024);
}

TEST_F(SendControlTest, AServerThatRefusesDuringTheUploadAndStopsReadingIsLeftAtOnce)
{
    ScriptedServer server({"220 mx.ejemplo.com ESMTP", "<", "250 mx.ejemplo.com", "<", "250 OK", "<", "250 OK", "<",
                           "354 Adelante", "<some", "554 5.7.1 Contenido prohibido", "stall 2500"});
    window.writeAccount(server.port());
    attachLargeFile();
    DialogsAnsweredOk dialogs;
    window.clickMainToolbar(1);
    const QString told = boxAfterTheSend(dialogs);
    EXPECT_TRUE(told.contains(QStringLiteral("rechazó el mensaje mientras se enviaba el mensaje: 554 5.7.1 Contenido prohibido.")))
        << told.toStdString();
    EXPECT_TRUE(server.clientHungUp());
    EXPECT_EQ(server.heard().filter(QStringLiteral("QUIT")).size(), 0);
}

} // namespace
