// The account password in the desktop's keyring, end to end: the tests' own D-Bus session and
// gnome-keyring, the account dialog used as a user uses it, "Enviar" pressed on the main toolbar,
// and the test SMTP server checking the login. What the program kept is read back with
// secret-tool and from config.ini's bytes.
#include "tests/composer/EndToEndWindow.h"

#include "composer/FrmProgress.h"
#include "platform/profile/Windows1252.h"
#include "settings/FrmConfig.h"
#include "settings/Keyring.h"
#include "tests/support/KeyringSession.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace velmora;

namespace {

const QString kUser = QStringLiteral("ana@ejemplo.com");
const QString kEntry = QStringLiteral("ana@ejemplo.com@127.0.0.1"); // user and server
// The whole text is compared with what send returns, so any change to the program's wording has to
// be made here too.
const QString kNotSent = QStringLiteral(
    "No se ha enviado el mensaje: el llavero del escritorio no ha dado la contraseña de la cuenta; "
    "desbloquéelo, o escriba de nuevo la contraseña en «Configurar».");

// Each test starts with an unlocked keyring cleared of earlier entries and a window whose
// recipient is already filled in. The keyring session is one object shared by the tests, so
// whatever a test does to it, such as locking, pausing or shortening the deadline, has to be
// undone before the next one.
class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp before the window exists. GoogleTest still runs TearDown, which
        // copes because resetting an empty unique_ptr does nothing.
        if (!keyring.missing().empty())
            GTEST_SKIP() << keyring.missing();
        ASSERT_TRUE(keyring.started()) << "the tests' D-Bus session or gnome-keyring did not start";
        // A test that failed halfway may have left the shared keyring locked, so it is unlocked
        // before the old entries are cleared.
        ASSERT_TRUE(keyring.unlock());
        keyring.clearVelmora();
        window = std::make_unique<EndToEndWindow>();
        QTest::keyClicks(window->form().TxtPara(), QStringLiteral("jose@ejemplo.es"));
    }

    void TearDown() override
    {
        // The dialog goes before the window. The last two calls cover a test that stopped at a
        // failed assertion while the keyring was paused or the deadline short.
        dialog.reset();
        window.reset();
        keyring.resume();
        setKeyringDeadlineForTests(0);
    }

    QString iniPath() const { return settingsFilePath(); }

    // A file that cannot be opened gives "<missing>", so a test can tell an account never saved
    // from an empty file.
    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The account dialog, loaded from the file, as "Configurar" opens it.
    void openDialog()
    {
        // The new dialog is built before the assignment destroys the previous one, so it reads the
        // file and the keyring afresh and takes nothing over from the old fields.
        dialog = std::make_unique<FrmConfig>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    template <typename T>
    T* control(const char* name) const
    {
        // A name that the dialog lacks, or that belongs to another widget type, gives null and a
        // recorded failure showing the name.
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    void type(const char* field, const QString& text) const
    {
        QLineEdit* edit = control<QLineEdit>(field);
        // The selection makes the first key replace the old content. With an empty text no key is
        // sent and the old content stays, so a field is emptied with clear() instead.
        edit->selectAll();
        // Key by key with the character as the key's text, which also carries "Ł" and "ź".
        for (QChar character : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    // "Aceptar" pressed; whether the dialog then closed, having saved.
    bool accept() const
    {
        QTest::mouseClick(control<QPushButton>("CmdAceptar"), Qt::LeftButton);
        // Saving may wait for the keyring, hence the 15 seconds. The dialog is hidden after
        // cancelling as well, so only the result tells that it was accepted; a dialog kept open by
        // a refusal gives false once the time is up.
        return QTest::qWaitFor([this] { return !dialog->isVisible(); }, 15000) && dialog->result() == QDialog::Accepted;
    }

    // The account of a server that wants this password, saved through the dialog.
    void saveAccount(const SmtpFixture& server, const QString& password)
    {
        openDialog();
        type("txtServer", QStringLiteral("127.0.0.1"));
        // The port differs from server to server but is no part of the entry's name, so kEntry
        // fits whichever server a test starts.
        type("txtPort", QString::number(server.port()));
        type("txtUser", kUser);
        type("txtPassword", password);
        // Set rather than clicked, because a click would switch it off where the loaded account
        // already has it on.
        control<QCheckBox>("chkAut")->setChecked(true);
        ASSERT_TRUE(accept());
    }

    // The account as an earlier version wrote it: the password enciphered in the file.
    void writeEarlierFile(const SmtpFixture& server, const QString& password) const
    {
        // Opening with WriteOnly empties an existing file, so nothing of an account saved before
        // remains.
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // There is no "password en llavero" line, so the program has to take the password from the
        // file itself. The arguments to Encriptar are the same as in storedForms; the two must
        // change together, or the search for leaked forms would look for the wrong bytes.
        file.write("[datos]\r\nservidor=127.0.0.1\r\nusuario=" + kUser.toLatin1() + "\r\npassword="
                   + toWindows1252(clsIni().Encriptar(QStringLiteral("KorvTund"), password, 1)) + "\r\npuerto="
                   + QByteArray::number(server.port()) + "\r\nssl=0\r\nAut=1\r\n");
    }

    // "Enviar" pressed on a message not sent before (each gets a subject of its own), as
    // EndToEndWindow::send tells it.
    QString send(const SmtpFixture& server)
    {
        window->form().TxtAsunto()->setText(QStringLiteral("Informe %1").arg(++m_sends));
        return window->send(server);
    }

    // The old entry may still be there when the dialog closes, so the lookup is repeated for up to
    // 10 seconds before the answer is no.
    bool entryGone(const QString& entry) const
    {
        return QTest::qWaitFor([&] { return !keyring.lookup(entry); }, 10000);
    }

    KeyringSession& keyring = KeyringSession::instance();
    std::unique_ptr<EndToEndWindow> window;
    std::unique_ptr<FrmConfig> dialog;

private:
    // GoogleTest builds a new fixture for each test, so the count starts again and the first
    // subject is "Informe 1".
    int m_sends = 0;
};

// Every form in which a password could sit in config.ini.
QList<QByteArray> storedForms(const QString& password)
{
    // "secreta-1" gives three forms: UTF-8, Windows-1252 and enciphered. "Łódź-ź1" gives only the
    // UTF-8 one, because "Ł" and "ź" have no byte in Windows-1252 and the other two could not be
    // made.
    QList<QByteArray> forms = {password.toUtf8()};
    if (charactersOutsideWindows1252(password).isEmpty())
        forms << toWindows1252(password) << toWindows1252(clsIni().Encriptar(QStringLiteral("KorvTund"), password, 1));
    return forms;
}

} // namespace

TEST_F(KeyringTest, AceptarKeepsThePasswordInTheKeyringOnlyAndASendLogsInWithIt)
{
    // The second has characters the file's code page lacks: the keyring takes any.
    for (const QString& password : {QStringLiteral("secreta-1"), QStringLiteral("Łódź-ź1")}) {
        SCOPED_TRACE(password.toStdString());
        // Without this the second round would open the dialog on the first round's account.
        QFile::remove(iniPath());
        SmtpFixture server(SmtpFixture::Options().withLogin(kUser, password));
        saveAccount(server, password);

        const QByteArray ini = iniBytes();
        // The line ends on both sides make this match a whole line, so a password left after the
        // equals sign fails the test.
        EXPECT_TRUE(ini.contains("\r\npassword=\r\n")) << ini.constData();
        EXPECT_TRUE(ini.contains("\r\npassword en llavero=1\r\n")) << ini.constData();
        for (const QByteArray& form : storedForms(password))
            EXPECT_FALSE(ini.contains(form));
        EXPECT_EQ(keyring.lookup(kEntry).value_or("<none>"), password.toUtf8());

        // Opened again, the dialog shows it from the keyring, and says nothing of where it is.
        openDialog();
        // The dialog is shown before the keyring has answered, so the field is polled rather than
        // read once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return control<QLineEdit>("txtPassword")->text() == password; }, 10000));
        EXPECT_EQ(control<QLabel>("lblLlavero")->text(), QString());
        // Closed without saving, so the send below relies on what the first Aceptar stored.
        dialog->reject();

        EXPECT_EQ(send(server), QString());
        ASSERT_EQ(server.received().size(), 1);
        EXPECT_EQ(server.received()[0].login, kUser);
    }
}

TEST_F(KeyringTest, AnEarlierFileStillSendsAndItsPasswordMovesToTheKeyringAtTheNextAceptar)
{
    SmtpFixture server(SmtpFixture::Options().withLogin(kUser, QStringLiteral("vieja-clave")));
    writeEarlierFile(server, QStringLiteral("vieja-clave"));
    EXPECT_EQ(send(server), QString());
    // Sending only reads the old password; it does not move it. The move waits for the next
    // Aceptar.
    EXPECT_FALSE(keyring.lookup(kEntry));

    openDialog();
    // No wait is needed here: this password comes from the file and not from the keyring.
    EXPECT_EQ(control<QLineEdit>("txtPassword")->text(), QStringLiteral("vieja-clave"));
    ASSERT_TRUE(accept());
    const QByteArray ini = iniBytes();
    EXPECT_TRUE(ini.contains("\r\npassword=\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("\r\npassword en llavero=1\r\n")) << ini.constData();
    EXPECT_EQ(keyring.lookup(kEntry).value_or("<none>"), QByteArray("vieja-clave"));

    EXPECT_EQ(send(server), QString());
    // Both messages went to the same server, so the second login, the one with the password from
    // the keyring, is at index 1.
    ASSERT_EQ(server.received().size(), 2);
    EXPECT_EQ(server.received()[1].login, kUser);
}

TEST_F(KeyringTest, WithoutThePasswordFromTheKeyringNothingIsSent)
{
    // Three ways for the keyring to withhold the password: it refuses, it has no such entry, or it
    // stays silent until the deadline. All must end in the same message.
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"locked", [this] { ASSERT_TRUE(keyring.lock()); }},
        {"entry removed", [this] { keyring.clear(kEntry); }},
        {"no answer", [this] { setKeyringDeadlineForTests(500); keyring.pause(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpFixture server(SmtpFixture::Options().withLogin(kUser, QStringLiteral("secreta")));
        // Saved while the keyring still works, so the password really is in it before prepare
        // takes it out of reach.
        saveAccount(server, QStringLiteral("secreta"));
        c.prepare();
        EXPECT_EQ(send(server), kNotSent);
        EXPECT_TRUE(server.received().isEmpty());
        // Undone at the end of the round, since the next one has to save an account again. The
        // keyring is resumed first so that it can answer the unlock.
        keyring.resume();
        setKeyringDeadlineForTests(0);
        ASSERT_TRUE(keyring.unlock());
    }
}

TEST_F(KeyringTest, ALockedKeyringKeepsTheStoredPasswordUnlessAnotherIsTyped)
{
    SmtpFixture server(SmtpFixture::Options().withLogin(kUser, QStringLiteral("secreta")));
    saveAccount(server, QStringLiteral("secreta"));
    // Kept to show later that neither the refused nor the accepted Aceptar changes a byte of the
    // file.
    const QByteArray saved = iniBytes();
    ASSERT_TRUE(keyring.lock());

    openDialog();
    // The label stays empty until the keyring has refused, so its text is what tells that the
    // answer has come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control<QLabel>("lblLlavero")->text().isEmpty(); }, 10000));
    EXPECT_EQ(control<QLabel>("lblLlavero")->text(),
              QStringLiteral("El llavero no ha dado la contraseña guardada; se conserva si no escribe otra."));
    EXPECT_EQ(control<QLineEdit>("txtPassword")->text(), QString());

    // Another user would need the password under a new name, and there is none to give it.
    DialogsAnsweredOk boxes;
    type("txtUser", QStringLiteral("bea@ejemplo.com"));
    QTest::mouseClick(control<QPushButton>("CmdAceptar"), Qt::LeftButton);
    // Checked without waiting, because this refusal needs no answer from the keyring and comes
    // within the click.
    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_TRUE(boxes.requests[0].text.startsWith(QStringLiteral("Escriba de nuevo la contraseña"))) << boxes.requests[0].text.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(iniBytes(), saved);

    // With the first user back, the entry's name is the stored one again, so Aceptar can succeed
    // although the keyring is locked and the password field empty.
    type("txtUser", kUser);
    ASSERT_TRUE(accept());
    EXPECT_EQ(iniBytes(), saved);
    ASSERT_TRUE(keyring.unlock());
    EXPECT_EQ(keyring.lookup(kEntry).value_or("<none>"), QByteArray("secreta"));
    EXPECT_EQ(send(server), QString());
}

TEST_F(KeyringTest, AceptarWithTheKeyringLockedSavesNothing)
{
    ASSERT_TRUE(keyring.lock());
    openDialog();
    type("txtServer", QStringLiteral("127.0.0.1"));
    type("txtUser", kUser);
    type("txtPassword", QStringLiteral("secreta"));
    DialogsAnsweredOk boxes;
    QTest::mouseClick(control<QPushButton>("CmdAceptar"), Qt::LeftButton);
    // Here a password was typed, so the refusal comes from the keyring and has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.requests.isEmpty(); }, 10000));
    EXPECT_EQ(boxes.requests[0].text,
              QStringLiteral("No se ha guardado la cuenta: el llavero del escritorio no ha aceptado la contraseña (puede "
                             "estar bloqueado); desbloquéelo y pulse de nuevo «Aceptar», o pulse «Cancelar»."));
    EXPECT_EQ(boxes.requests[0].style, kMbIconWarning);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(control<QPushButton>("CmdAceptar")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("txtPassword")->text(), QStringLiteral("secreta"));
    // No account was saved before, so the file must not appear at all: a refused password stops
    // the save before anything is written.
    EXPECT_EQ(iniBytes(), "<missing>");
    ASSERT_TRUE(keyring.unlock());
    // Looked up only after unlocking, to show that the refused password was not stored after all.
    EXPECT_FALSE(keyring.lookup(kEntry));
}

TEST_F(KeyringTest, TheEntryFollowsTheAccount)
{
    // Changing the user moves the password to a new entry, and emptying it leaves none. Both must
    // remove the entry under the old name, and the marker tells the program whether to ask the
    // keyring at all.
    const struct {
        const char* name;
        QString user;
        QString password;
        QByteArray marker;
        QString newEntry; // empty: none
    } cases[] = {
        {"another user", QStringLiteral("bea@ejemplo.com"), QStringLiteral("secreta"), "password en llavero=1",
         QStringLiteral("bea@ejemplo.com@127.0.0.1")},
        {"password emptied", kUser, QString(), "password en llavero=0", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpFixture server;
        saveAccount(server, QStringLiteral("secreta"));
        openDialog();
        // The stored password has to arrive before the user is changed; with the field still
        // empty, Aceptar would ask for the password to be typed again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !control<QLineEdit>("txtPassword")->text().isEmpty(); }, 10000));
        type("txtUser", c.user);
        if (c.password.isEmpty())
            control<QLineEdit>("txtPassword")->clear();
        ASSERT_TRUE(accept());

        const QByteArray ini = iniBytes();
        EXPECT_TRUE(ini.contains("\r\npassword=\r\n")) << ini.constData();
        EXPECT_TRUE(ini.contains("\r\n" + c.marker + "\r\n")) << ini.constData();
        EXPECT_TRUE(entryGone(kEntry));
        if (!c.newEntry.isEmpty())
            EXPECT_EQ(keyring.lookup(c.newEntry).value_or("<none>"), c.password.toUtf8());
        // The next round starts from no entry and no file, as the first did.
        keyring.clearVelmora();
        QFile::remove(iniPath());
    }
}

TEST_F(KeyringTest, TheDialogWaitsForTheKeyringAndGivesUpAtTheDeadline)
{
    SmtpFixture server;
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the keyring answers late" : "the keyring never answers");
        QFile::remove(iniPath());
        // With 0 the dialog waits long enough for the keyring to be resumed; with 500 it gives up
        // while the keyring is still paused.
        setKeyringDeadlineForTests(answers ? 0 : 500);
        openDialog();
        type("txtServer", QStringLiteral("127.0.0.1"));
        type("txtUser", kUser);
        type("txtPassword", QStringLiteral("secreta"));
        // Paused only after the dialog is open and filled in, so that the save is the request left
        // hanging.
        keyring.pause();
        DialogsAnsweredOk boxes;
        QTest::mouseClick(control<QPushButton>("CmdAceptar"), Qt::LeftButton);
        // Checked straight after the click: the controls must already be disabled while the answer
        // is pending, or the account could change under the save.
        EXPECT_FALSE(control<QPushButton>("CmdAceptar")->isEnabled());
        EXPECT_FALSE(control<QLineEdit>("txtUser")->isEnabled());
        // Neither Esc nor the close box leaves a half-saved account behind.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        if (answers) {
            keyring.resume();
            ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->isVisible(); }, 15000));
            EXPECT_TRUE(iniBytes().contains("\r\npassword en llavero=1\r\n"));
            EXPECT_TRUE(boxes.requests.isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.requests.isEmpty(); }, 15000));
            EXPECT_TRUE(boxes.requests[0].text.startsWith(QStringLiteral("No se ha guardado la cuenta")));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(control<QPushButton>("CmdAceptar")->isEnabled());
            // The file was removed at the start of the round, so this shows that giving up wrote
            // nothing.
            EXPECT_EQ(iniBytes(), "<missing>");
            keyring.resume();
        }
    }
}

TEST_F(KeyringTest, CancelarWhileTheKeyringIsAskedSendsNothing)
{
    SmtpFixture server(SmtpFixture::Options().withLogin(kUser, QStringLiteral("secreta")));
    saveAccount(server, QStringLiteral("secreta"));
    keyring.pause();
    DialogsAnsweredOk dialogs;
    // The toolbar is clicked directly instead of through send, because the test has to act while
    // the keyring is still being asked.
    window->clickMainToolbar(1);
    auto* sheet = window->form().findChild<FrmProgress*>();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->CmdCancelar(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.requests.isEmpty(); }, 10000));
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("No se envió el mensaje."));
    // The window must come back while the keyring is still paused, so cancelling does not depend
    // on its answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->form().centralWidget()->isEnabled(); }, 10000));
    keyring.resume();

    // The keyring's late answer starts nothing: the next send is the only one the server sees.
    EXPECT_EQ(send(server), QString());
    EXPECT_EQ(server.received().size(), 1);
}
