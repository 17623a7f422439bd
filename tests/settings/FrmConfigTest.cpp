/*
 * Drives the mail account dialog through its real widgets with simulated mouse and key events,
 * then checks the fields, the message and input boxes it asked for, and the exact bytes of the
 * settings file. A test usually prepares that file first and then calls open(), which builds a new
 * dialog from it. Replies to input boxes are queued in answers before the action that asks for
 * them, and what the dialog asked is read back from requests. Expected passwords pass through the
 * same cipher and code page as the stored ones, so whole files can be compared byte by byte.
 */
#include "settings/FrmConfig.h"

#include "platform/core/Twips.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/profile/Windows1252.h"
#include "settings/clsIni.h"
#include "tests/settings/SettingsFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;

namespace {

// Holds one dialog at a time in m_form. The helpers below dereference it without a check, so
// open() has to come first in a test.
class FrmConfigTest : public SettingsFixture {
protected:
    // The density is fixed before a form exists, because the expected sizes are in pixels: 1440
    // twips to the inch over 96 pixels gives 15 twips a pixel.
    FrmConfigTest() { setLogicalDpiForTests(96); }
    ~FrmConfigTest() override { setLogicalDpiForTests(0); }

    // Loads the dialog from the settings file and shows it, as the main window would.
    FrmConfig& open()
    {
        // The new dialog is built before the assignment destroys the previous one, so it has read
        // the file by then. Widget pointers fetched from the earlier dialog dangle after a second
        // open().
        m_form = std::make_unique<FrmConfig>();
        m_form->show();
        // Mouse clicks and grabs need a window that is really on screen. This is an EXPECT because
        // fatal gtest assertions can't be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        return *m_form;
    }

    template <typename T>
    T* control(const QString& name) const
    {
        // The search needs both the object name and the class to match. Otherwise the name is
        // recorded as a failure and the caller receives null.
        T* found = m_form->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // The name is taken as Latin-1, which is enough for the plain ASCII control names.
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(QString::fromLatin1(name)); }
    QCheckBox* check(const char* name) const { return control<QCheckBox>(QString::fromLatin1(name)); }
    QComboBox* services() const { return control<QComboBox>(QStringLiteral("cboServ")); }
    QPushButton* button(const char* name) const { return control<QPushButton>(QString::fromLatin1(name)); }

    // Picks a service from the list's drop-down with the mouse, as the user does.
    void pickService(int index) const
    {
        // Going through the drop-down matters: a preset is applied when the user picks an item,
        // whereas the index loaded from the file must not apply one.
        QComboBox* combo = services();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        // The list lives in a popup window of its own, so its item rectangles and clicks are of
        // use once that window is exposed. A failed ASSERT here leaves the helper, not the calling
        // test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        const QRect item = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        // Confirms that the click landed on the wanted row before the test judges what the pick
        // did.
        ASSERT_EQ(combo->currentIndex(), index);
    }

    void typeInto(const char* name, const QString& text) const
    {
        // Selecting the old text makes the first key replace it. With an empty text no key is sent
        // and the old content stays, so emptying a field takes clear() instead.
        QLineEdit* field = edit(name);
        field->selectAll();
        // Key by key with the character as the key's text, which also carries "ñ".
        for (QChar character : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    void clickAceptar() const { QTest::mouseClick(button("CmdAceptar"), Qt::LeftButton); }

    // What the fields show, in one line for comparisons.
    QString fields() const
    {
        // An index of -1 means that no service is selected, and the check boxes print as 0 or 1.
        // Name, address and the IMAP fields are left out, so tests that need them look at them
        // directly.
        return QStringLiteral("servicio=%1 servidor=%2 puerto=%3 usuario=%4 password=%5 ssl=%6 aut=%7")
            .arg(services()->currentIndex())
            .arg(edit("txtServer")->text(), edit("txtPort")->text(), edit("txtUser")->text(), edit("txtPassword")->text())
            .arg(check("chkSSL")->isChecked())
            .arg(check("chkAut")->isChecked());
    }

    std::unique_ptr<FrmConfig> m_form;
};

// Gives the bytes expected after "password=" in a file that sets no key of its own, since the key
// here is the default one. The conversion to Windows-1252 comes last because the file holds one
// byte per character.
QByteArray enciphered(const QString& password)
{
    return toWindows1252(clsIni().Encriptar(QStringLiteral("KorvTund"), password, 1));
}

} // namespace

TEST_F(FrmConfigTest, WindowAndControlsAsDesigned)
{
    FrmConfig& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Datos de la cuenta de correo"));
    EXPECT_EQ(form.size(), QSize(505, 414));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);

    struct Case {
        const char* name;
        QString text;
        QRect geometry; // pixels at 96 DPI: twips / 15, halves to even
        bool verdana;
    };
    // Check boxes and buttons have their captions compared. For the text fields, the combo box and
    // the note label the empty text is a filler that no check reads.
    const Case cases[] = {
        {"txtServer", "", {120, 32, 169, 19}, true},
        {"cboServ", "", {368, 32, 113, 21}, false},
        {"txtUser", "", {120, 72, 169, 19}, true},
        {"txtPort", "", {368, 72, 57, 19}, true},
        {"txtPassword", "", {120, 112, 169, 19}, true},
        {"txtNombre", "", {120, 152, 361, 19}, true},
        {"txtDireccion", "", {120, 192, 361, 19}, true},
        {"chkAut", QStringLiteral("Esta cuenta requiere autentificación."), {16, 232, 377, 17}, true},
        {"chkSSL", QStringLiteral("Usar SSL - Algunos servidores requieren esta opción"), {16, 256, 425, 17}, true},
        {"chkCopiaImap", QStringLiteral("Guardar una copia en el servidor (IMAP)"), {16, 284, 425, 17}, true},
        {"txtServerImap", "", {120, 309, 169, 19}, true},
        {"txtPortImap", "", {368, 309, 57, 19}, true},
        {"chkSSLImap", QStringLiteral("Usar SSL en el servidor IMAP"), {16, 340, 425, 17}, true},
        {"CmdAceptar", QStringLiteral("&Aceptar"), {248, 380, 113, 25}, false},
        {"CmdCancelar", QStringLiteral("&Cancelar"), {376, 380, 105, 25}, false},
        {"lblLlavero", "", {312, 112, 169, 38}, true},
    };
    for (const Case& c : cases) {
        QWidget* widget = control<QWidget>(QString::fromLatin1(c.name));
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        // QCheckBox and QPushButton both derive from QAbstractButton, so one cast covers them, and
        // it gives null for the other widgets.
        if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(box->text(), c.text) << c.name;
        }
        if (c.verdana) {
            EXPECT_EQ(widget->font().family(), QStringLiteral("Verdana")) << c.name;
            // At 96 DPI, 8.25 points come to 8.25 * 96 / 72 = 11 pixels.
            EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), 8.25) << c.name;
        }
    }

    // The labels have no designed size in the table: they are expected to be as large as their own
    // text asks, so only the position is listed.
    struct LabelCase {
        int index;
        QString text;
        QPoint position;
    };
    const LabelCase labels[] = {
        {4, QStringLiteral("Servidor SMTP"), {16, 37}}, {9, QStringLiteral("Servicio:"), {312, 37}},
        {6, QStringLiteral("Usuario"), {16, 75}},       {5, QStringLiteral("Puerto"), {312, 72}},
        {7, QStringLiteral("Password"), {16, 115}},     {10, QStringLiteral("Nombre"), {16, 155}},
        {11, QStringLiteral("Dirección"), {16, 195}},   {12, QStringLiteral("Servidor IMAP"), {16, 313}},
        {13, QStringLiteral("Puerto"), {312, 313}},
    };
    for (const LabelCase& l : labels) {
        // The index is part of the object name, parentheses included, as in "Label4(9)" for the
        // service caption.
        auto* label = control<QLabel>(QStringLiteral("Label4(%1)").arg(l.index));
        EXPECT_EQ(label->text(), l.text);
        EXPECT_EQ(label->pos(), l.position) << l.index;
        EXPECT_EQ(label->size(), label->sizeHint()) << l.index;
        EXPECT_EQ(label->font().family(), QStringLiteral("Verdana"));
        EXPECT_FALSE(label->autoFillBackground());
    }

    QStringList items;
    // The order is part of the file format, as the position is what gets stored under "servicio
    // Mail": 0 is Yahoo, 1 Gmail and 2 Otro. pickService() relies on the same numbers.
    for (int i = 0; i < services()->count(); ++i)
        items << services()->itemText(i);
    EXPECT_EQ(items.join(u','), QStringLiteral("Yahoo,Gmail,Otro"));
    EXPECT_FALSE(services()->isEditable());
    // The default button is the one that Enter presses from a text box, which a later test uses to
    // save.
    EXPECT_TRUE(button("CmdAceptar")->isDefault());
    EXPECT_FALSE(button("CmdCancelar")->isDefault());
}

// The field is drawn as the user sees it, then again made wide: a port cut short inks fewer
// columns.
TEST_F(FrmConfigTest, AFiveDigitPortIsDrawnWhole)
{
    open();
    QLineEdit* port = edit("txtPort");
    typeInto("txtPort", QStringLiteral("65535"));
    // After typing, a field that is too narrow would be scrolled to its end. Moving the cursor to
    // the start shows the first digit, so a cut would fall on the right.
    port->setCursorPosition(0);
    // Returns the first and last columns that hold text colour, or -1 for both when nothing is
    // inked. It grabs the field anew at each call, so it can be used again after a resize.
    const auto inkedColumns = [port] {
        const QImage image = port->grab().toImage();
        const QColor text = port->palette().color(QPalette::Text);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            // Three rows at the top and bottom are skipped to keep the frame from counting as ink.
            for (int y = 3; y < image.height() - 3; ++y) {
                const QColor pixel = image.pixelColor(x, y);
                // The three channel differences are added, so half-blended edges of a digit count
                // when they are near enough. With black text a grey of 60 adds up to 180 and
                // counts, while one of 70 gives 210 and doesn't.
                if (qAbs(pixel.red() - text.red()) + qAbs(pixel.green() - text.green()) + qAbs(pixel.blue() - text.blue()) < 200) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        return std::pair{first, last};
    };
    const auto [first, last] = inkedColumns();
    // Ink that reaches the last three columns would mean that the text runs into the frame.
    EXPECT_LT(last, port->width() - 3) << "ink up to the frame";
    const QSize designed = port->size();
    // Three times the width leaves ample room for the five digits, so this second drawing serves
    // as the measure of a whole one.
    port->resize(designed.width() * 3, designed.height());
    const auto [wideFirst, wideLast] = inkedColumns();
    // Spans are compared rather than positions: the same font must ink the same width wherever the
    // text begins.
    EXPECT_EQ(last - first, wideLast - wideFirst);
    port->resize(designed);
}

// text() keeps what was typed while displayText() gives the mask. The ten stars count characters,
// so "ñ" takes a single one.
TEST_F(FrmConfigTest, ThePasswordShowsOnlyStars)
{
    open();
    typeInto("txtPassword", QStringLiteral("contraseña"));
    EXPECT_EQ(edit("txtPassword")->text(), QStringLiteral("contraseña"));
    EXPECT_EQ(edit("txtPassword")->displayText(), QString(10, u'*'));
}

TEST_F(FrmConfigTest, WithoutAFileEverythingIsEmpty)
{
    open();
    EXPECT_EQ(fields(), QStringLiteral("servicio=-1 servidor= puerto= usuario= password= ssl=0 aut=0"));
    EXPECT_TRUE(requests.isEmpty());
    // "<missing>" is what iniBytes() gives when there is no file, so opening the dialog must not
    // create one.
    EXPECT_EQ(iniBytes(), "<missing>");
}

TEST_F(FrmConfigTest, AStoredServiceIsSelectedWithoutApplyingItsPreset)
{
    // Port 587 and ssl=0 differ from the Gmail preset, which sets 465 and ssl on. Had loading
    // applied the preset, these values would be lost and an input box would have been asked for.
    writeIni("[datos]\r\nservicio Mail=1\r\nservidor=mi.servidor\r\nusuario=ana\r\npassword=" + enciphered("clave")
             + "\r\npuerto=587\r\nssl=0\r\nAut=1\r\n");
    open();
    EXPECT_EQ(fields(), QStringLiteral("servicio=1 servidor=mi.servidor puerto=587 usuario=ana password=clave ssl=0 aut=1"));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(FrmConfigTest, ValuesOutOfRangeSelectNothingWithoutAnError)
{
    // Each row holds the service, ssl and Aut values in that order. The service must be a number
    // from 0 to 2 to select an entry, and a check box stays clear for anything here, be it "2",
    // "-1", "1.0" or "0x1".
    const QByteArray cases[][3] = {
        {"7", "2", "-1"}, {"-2", "x", "1.0"}, {"abc", "", "s\xED"}, {"", " 3", "0x1"},
    };
    for (const auto& c : cases) {
        writeIni("[datos]\r\nservicio Mail=" + c[0] + "\r\nssl=" + c[1] + "\r\nAut=" + c[2] + "\r\n");
        open();
        EXPECT_EQ(services()->currentIndex(), -1) << c[0].constData();
        EXPECT_FALSE(check("chkSSL")->isChecked()) << c[1].constData();
        EXPECT_FALSE(check("chkAut")->isChecked()) << c[2].constData();
    }
    // Blanks around a number are accepted: " 2 " selects the third entry. This shows that the
    // values above fail for what they hold and not for their spacing.
    writeIni("[datos]\r\nservicio Mail= 2 \r\nssl=1\r\nAut=1\r\n");
    open();
    EXPECT_EQ(fields(), QStringLiteral("servicio=2 servidor= puerto= usuario= password= ssl=1 aut=1"));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(FrmConfigTest, OtroClearsTheAccount)
{
    // Each stored value differs from what the pick leaves behind, and Aut is absent, so the aut=1
    // expected below can come only from the pick.
    writeIni("[datos]\r\nservidor=mi.servidor\r\nusuario=ana\r\npassword=" + enciphered("clave") + "\r\npuerto=587\r\nssl=1\r\n");
    open();
    pickService(2);
    EXPECT_EQ(fields(), QStringLiteral("servicio=2 servidor= puerto=25 usuario= password= ssl=0 aut=1"));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(FrmConfigTest, GmailWithTheInputBoxCancelledKeepsTheUser)
{
    open();
    typeInto("txtUser", QStringLiteral("previo"));
    typeInto("txtPassword", QStringLiteral("clave"));
    // A first argument of 0 stands for a cancelled box, as 1 stands for an accepted one. The reply
    // is queued before the pick because the dialog asks during it.
    answers << answer(0);
    pickService(1);
    // Server, port and both check boxes take the preset even though the box was cancelled; the
    // user and password typed before remain.
    EXPECT_EQ(fields(), QStringLiteral("servicio=1 servidor=smtp.gmail.com puerto=465 usuario=previo password=clave ssl=1 aut=1"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, DialogKind::InputBox);
    // The box must belong to the dialog itself, hence the comparison of pointers.
    EXPECT_EQ(requests[0].owner, m_form.get());
    EXPECT_EQ(requests[0].title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(requests[0].defaultText, QString());
    EXPECT_TRUE(requests[0].text.contains(QStringLiteral("Gmail")));
    EXPECT_TRUE(requests[0].text.contains(QStringLiteral("@gmail.com")));
}

TEST_F(FrmConfigTest, YahooTakesTheAnswerAndExplainsPopAccess)
{
    open();
    typeInto("txtPassword", QStringLiteral("clave"));
    answers << answer(1, QStringLiteral("ana.garcia"));
    pickService(0);
    EXPECT_EQ(fields(), QStringLiteral("servicio=0 servidor=smtp.mail.yahoo.com puerto=465 usuario=ana.garcia password=clave ssl=1 aut=1"));
    // The order is fixed too: first the box that asks for the user, then the message, which
    // appears because a user was given.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].kind, DialogKind::InputBox);
    EXPECT_TRUE(requests[0].text.contains(QStringLiteral("@yahoo.com")));
    EXPECT_EQ(requests[1].kind, DialogKind::MessageBox);
    EXPECT_EQ(requests[1].style, kMbIconInformation);
    EXPECT_EQ(requests[1].title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(requests[1].text,
              QStringLiteral("Para poder utilizar el acceso pop y Smtp de Yahoo, deberá estar activada la opción "
                             "'Acceso web y Pop', desde las opciones generales de la cuenta de Yahoo"));

    // An empty answer leaves the user and skips the message.
    requests.clear();
    answers << answer(1, QString());
    // Yahoo is already selected, so the index doesn't change, yet the box must appear again. The
    // preset therefore has to follow the user's pick and not a change of index.
    pickService(0);
    EXPECT_EQ(edit("txtUser")->text(), QStringLiteral("ana.garcia"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, DialogKind::InputBox);
}

TEST_F(FrmConfigTest, PresetHostsComeFromTheSettings)
{
    // The host can be replaced by a key in the [velmora] section, apart from the account's own
    // "servidor" in [datos].
    writeIni("[velmora]\r\nservidor Gmail=smtp.example.org\r\n");
    open();
    answers << answer(0);
    pickService(1);
    EXPECT_EQ(edit("txtServer")->text(), QStringLiteral("smtp.example.org"));
}

TEST_F(FrmConfigTest, AceptarWritesEveryKeyInOrderIntoAFreshFile)
{
    open();
    answers << answer(0);
    pickService(1);
    // The user name already has an "@", so the sender address written below is the same text, with
    // no second domain added.
    typeInto("txtUser", QStringLiteral("ana@gmail.com"));
    typeInto("txtPassword", QStringLiteral("contraseña"));
    clickAceptar();
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    // The whole file is compared, so the order of sections and keys counts as well. The IMAP keys
    // are written even with the copy switched off, with 143 as the port nobody typed.
    EXPECT_EQ(iniBytes(), "[datos]\r\nservicio Mail=1\r\nservidor=smtp.gmail.com\r\nusuario=ana@gmail.com\r\npassword="
                              + enciphered(QStringLiteral("contraseña")) + "\r\npuerto=465\r\nssl=1\r\nAut=1\r\n"
                              "[velmora]\r\nnombre=\r\ndireccion=ana@gmail.com\r\ncopia IMAP=0\r\nservidor IMAP=\r\n"
                              "puerto IMAP=143\r\nssl IMAP=0\r\n");

    // Reading the file back shows that the enciphered password returns to the typed text, "ñ"
    // included.
    open();
    EXPECT_EQ(fields(), QStringLiteral("servicio=1 servidor=smtp.gmail.com puerto=465 usuario=ana@gmail.com password=contraseña ssl=1 aut=1"));
}

TEST_F(FrmConfigTest, ALaterSaveReplacesInPlaceAndKeepsTheRest)
{
    // The section has two of its keys, a comment above it and a blank line after it, and [velmora]
    // holds a key that the dialog doesn't show. A save has to leave the last three as they are.
    writeIni("; mi cuenta\r\n[datos]\r\nservidor=viejo\r\nAut=0\r\n\r\n[velmora]\r\nclave=KorvTund\r\n");
    open();
    typeInto("txtServer", QStringLiteral("nuevo"));
    // Enter in a text box presses the default button.
    QTest::keyClick(edit("txtServer"), Qt::Key_Return);
    // "servidor" and "Aut" keep their lines, and the absent keys follow at the end of their
    // section, ahead of the blank line. With no service selected, -1 is stored, which selects
    // nothing on the next load.
    EXPECT_EQ(iniBytes(), "; mi cuenta\r\n[datos]\r\nservidor=nuevo\r\nAut=0\r\nservicio Mail=-1\r\nusuario=\r\npassword=\r\n"
                          "puerto=\r\nssl=0\r\n\r\n[velmora]\r\nclave=KorvTund\r\nnombre=\r\ndireccion=\r\n"
                          "copia IMAP=0\r\nservidor IMAP=\r\npuerto IMAP=143\r\nssl IMAP=0\r\n");
}

TEST_F(FrmConfigTest, TheSenderAddressFollowsTheUserUntilTypedByHand)
{
    // Files of before the sender fields show the address the user name makes.
    const struct {
        QByteArray ini;
        QString address;
    } stored[] = {
        {"[datos]\r\nservicio Mail=1\r\nusuario=ana.garcia\r\n", QStringLiteral("ana.garcia@gmail.com")},
        {"[datos]\r\nservicio Mail=0\r\nusuario=ana\r\n", QStringLiteral("ana@yahoo.com")},
        {"[datos]\r\nservicio Mail=2\r\nusuario=ana\r\n", QStringLiteral("ana")},
        {"[datos]\r\nservicio Mail=1\r\nusuario=ana@otro.es\r\n", QStringLiteral("ana@otro.es")},
        {"[datos]\r\nservicio Mail=1\r\nusuario=ana\r\n[velmora]\r\nnombre=Ana\r\ndireccion=a@b.es\r\n", QStringLiteral("a@b.es")},
    };
    for (const auto& [ini, address] : stored) {
        writeIni(ini);
        open();
        EXPECT_EQ(edit("txtDireccion")->text(), address) << ini.constData();
    }

    QFile::remove(iniPath());
    open();
    answers << answer(1, QStringLiteral("ana.garcia"));
    pickService(1);
    EXPECT_EQ(edit("txtDireccion")->text(), QStringLiteral("ana.garcia@gmail.com"));
    // The address is derived again as the user name changes, so the earlier one doesn't linger.
    typeInto("txtUser", QStringLiteral("ana.g"));
    EXPECT_EQ(edit("txtDireccion")->text(), QStringLiteral("ana.g@gmail.com"));
    // Typing in the address field ends the link: the next change of user must leave this text
    // alone.
    typeInto("txtDireccion", QStringLiteral("ana@empresa.es"));
    typeInto("txtUser", QStringLiteral("otra"));
    EXPECT_EQ(edit("txtDireccion")->text(), QStringLiteral("ana@empresa.es"));
    typeInto("txtNombre", QStringLiteral("Ana García"));
    clickAceptar();
    // The literal is split after \xED because a hex escape takes in as many hex digits as follow,
    // and the "a" of "García" is one. The byte is "í" in Windows-1252.
    EXPECT_TRUE(iniBytes().contains("[velmora]\r\nnombre=Ana Garc\xED" "a\r\ndireccion=ana@empresa.es\r\n")) << iniBytes().constData();
}

TEST_F(FrmConfigTest, TheCopyOnTheServerIsKeptWithTheAccount)
{
    open();
    // Off, its fields wait.
    EXPECT_FALSE(check("chkCopiaImap")->isChecked());
    EXPECT_FALSE(edit("txtServerImap")->isEnabled());
    EXPECT_FALSE(check("chkSSLImap")->isEnabled());
    // A QCheckBox reacts to clicks on its box and caption, not on the empty space after them. The
    // control is 425 pixels wide, so its centre may miss; this point near the left edge doesn't.
    QTest::mouseClick(check("chkCopiaImap"), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(edit("txtServerImap")->isEnabled());

    // Asked for, it needs its server and a port that is one.
    const QByteArray before = iniBytes();
    clickAceptar();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.last().text.startsWith(QStringLiteral("Escriba el servidor IMAP")));
    typeInto("txtServerImap", QStringLiteral("imap.ejemplo.es"));
    // 99999 is a number but lies above 65535, the highest port, so the range is tested and not
    // merely the digits.
    typeInto("txtPortImap", QStringLiteral("99999"));
    clickAceptar();
    // The list isn't cleared between the two attempts, so the count of 2 means one new message for
    // the second.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.last().text, QStringLiteral("El puerto del servidor IMAP debe ser un número entre 1 y 65535."));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(iniBytes(), before);

    typeInto("txtPortImap", QStringLiteral("993"));
    QTest::mouseClick(check("chkSSLImap"), Qt::LeftButton, {}, QPoint(6, 8)); // on its box
    clickAceptar();
    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    // endsWith() works because the IMAP keys close the file when it is written afresh.
    EXPECT_TRUE(iniBytes().endsWith("copia IMAP=1\r\nservidor IMAP=imap.ejemplo.es\r\npuerto IMAP=993\r\nssl IMAP=1\r\n"))
        << iniBytes().constData();

    open();
    EXPECT_TRUE(check("chkCopiaImap")->isChecked());
    EXPECT_TRUE(edit("txtServerImap")->isEnabled());
    EXPECT_EQ(edit("txtServerImap")->text(), QStringLiteral("imap.ejemplo.es"));
    EXPECT_EQ(edit("txtPortImap")->text(), QStringLiteral("993"));
    EXPECT_TRUE(check("chkSSLImap")->isChecked());

    // Without SSL the copy signs in readable, as the account would: told, and kept.
    check("chkSSLImap")->setChecked(false);
    // Drops the two earlier refusals so that the count below covers this save alone.
    requests.clear();
    clickAceptar();
    // One message and not two: the account has no server and doesn't sign in, so the warning can
    // concern the IMAP server only.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].text, QStringLiteral("Sin SSL, la contraseña de la cuenta viajará legible por la red hasta "
                                               "«imap.ejemplo.es», y cualquiera que vea la conexión podrá leerla."));
    EXPECT_TRUE(iniBytes().endsWith("ssl IMAP=0\r\n"));
}

TEST_F(FrmConfigTest, AnEmptyPasswordIsStoredEmptyAndReopensEmpty)
{
    writeIni("[datos]\r\npassword=" + enciphered("clave") + "\r\n");
    open();
    // typeInto() with an empty text would send no key and leave the old password in place.
    edit("txtPassword")->clear();
    clickAceptar();
    // The line breaks on both sides pin down the whole line: the value must be empty, not the
    // cipher of an empty text.
    EXPECT_TRUE(iniBytes().contains("\r\npassword=\r\n"));
    open();
    EXPECT_EQ(edit("txtPassword")->text(), QString());
}

TEST_F(FrmConfigTest, CancellingAfterAPresetLeavesTheFileAsItWas)
{
    // Bare line feeds and blanks around the key and value make even a rewrite with the same values
    // visible in the bytes.
    const QByteArray original = "[datos]\n  servidor = viejo \nssl=1\n";
    enum Way { kCancelar, kEscape, kCloseBox };
    for (Way way : {kCancelar, kEscape, kCloseBox}) {
        writeIni(original);
        open();
        answers << answer(1, QStringLiteral("ana"));
        // The preset changes several fields first, so there is something to lose; those changes
        // must stay in the widgets and never reach the file.
        pickService(0);
        if (way == kCancelar)
            QTest::mouseClick(button("CmdCancelar"), Qt::LeftButton);
        else if (way == kEscape)
            QTest::keyClick(edit("txtServer"), Qt::Key_Escape);
        else
            m_form->close();
        EXPECT_FALSE(m_form->isVisible());
        EXPECT_EQ(m_form->result(), QDialog::Rejected);
        EXPECT_EQ(iniBytes(), original) << way;
    }
}

TEST_F(FrmConfigTest, AFailedSaveIsReportedOnceAndTheDialogStaysOpen)
{
    // A folder where the file should be: it exists, so it is used, and it cannot be written.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("config.ini")));
    open();
    typeInto("txtServer", QStringLiteral("smtp.example.com"));
    clickAceptar();
    // One message for the save as a whole, although it has many keys to write.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].style, kMbIconCritical);
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(edit("txtServer")->text(), QStringLiteral("smtp.example.com"));
}

TEST_F(FrmConfigTest, ShowModalCentresOnTheOwnerAndReturnsWhenClosed)
{
    QWidget owner;
    owner.setGeometry(100, 100, 841, 669);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Taken from the frame, title bar included, because the dialog's centre is measured the same
    // way further down.
    QPoint ownerCentre = owner.frameGeometry().center();
    QPoint dialogCentre;
    QWidget* parent = nullptr;
    // showModal() doesn't return until the dialog closes, so the work on the open dialog is queued
    // beforehand and runs inside its event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmConfig*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Parent and centre are copied out here, because they are compared after showModal() has
        // returned.
        parent = dialog->parentWidget();
        dialogCentre = dialog->frameGeometry().center();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdCancelar")), Qt::LeftButton);
    });
    FrmConfig::showModal(&owner);
    EXPECT_EQ(parent, &owner);
    // Centres are whole pixels, so odd and even sizes can round apart; two pixels in total are
    // allowed for that.
    EXPECT_LE((dialogCentre - ownerCentre).manhattanLength(), 2);
    EXPECT_EQ(iniBytes(), "<missing>");
}

TEST_F(FrmConfigTest, APasswordTheFileCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    // "—" (151) at the third place meets the key's "r" (114): 265 - 255 = 10, a line feed.
    // "ł" and "ź" have no byte in the file's code page; "ó" has.
    const struct {
        QString password;
        QString named;
    } cases[] = {
        {QStringLiteral("ab—"), QStringLiteral("«—»")},
        {QStringLiteral("łódź"), QStringLiteral("«ł», «ź»")},
    };
    // A line feed inside the value would break the stored line in two, and a character without a
    // byte could not be read back. The message names the characters at fault in the order they
    // occur, leaving out "ó", which the code page has.
    for (const auto& [password, named] : cases) {
        writeIni("[datos]\r\nservidor=viejo\r\npassword=" + enciphered("viejo") + "\r\npuerto=25\r\n");
        const QByteArray before = iniBytes();
        requests.clear();
        open();
        typeInto("txtServer", QStringLiteral("nuevo"));
        typeInto("txtPassword", password);
        clickAceptar();
        // The server was changed as well, so equal bytes show that the whole save was refused and
        // not just the password.
        EXPECT_EQ(iniBytes(), before) << password.toStdString();
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_EQ(edit("txtPassword")->text(), password);
        ASSERT_EQ(requests.size(), 1) << password.toStdString();
        EXPECT_TRUE(requests[0].text.contains(named)) << requests[0].text.toStdString();
        EXPECT_TRUE(requests[0].text.startsWith(QStringLiteral("La contraseña no se puede guardar")));
    }
}

TEST_F(FrmConfigTest, ASaveThatCannotReplaceTheFileLeavesItAndTheDialogAsTheyWere)
{
    const QByteArray original = "[datos]\r\nservidor=viejo\r\nusuario=ana\r\n";
    enum Obstacle { kSymbolicLink, kReadOnly, kFailingWrite };
    for (Obstacle obstacle : {kSymbolicLink, kReadOnly, kFailingWrite}) {
        // Clears what the previous round left. Removing a symbolic link takes away the link and
        // not its target, and a read-only file can go because that depends on the folder's
        // permissions.
        QFile::remove(iniPath());
        QFile::remove(folder() + QStringLiteral("/elsewhere.ini"));
        // With the link in place the content lives in another file, and that is the one to be
        // checked afterwards.
        const QString target = obstacle == kSymbolicLink ? folder() + QStringLiteral("/elsewhere.ini") : iniPath();
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        if (obstacle == kSymbolicLink) {
            // The target is relative, so it resolves in the folder that holds the link.
            ASSERT_EQ(::symlink("elsewhere.ini", QFile::encodeName(iniPath()).constData()), 0);
        }
        if (obstacle == kReadOnly) {
            ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
        }
        requests.clear();
        open();
        typeInto("txtServer", QStringLiteral("nuevo"));
        typeInto("txtPassword", QStringLiteral("secreto"));

        rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding the size limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error that the save can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (obstacle == kFailingWrite) {
            // The new file cannot grow past 8 bytes: the write fails between the checks and the rename.
            rlimit small = saved;
            // Only the soft limit is lowered. The hard one stays, so the process may raise the
            // limit again without privileges.
            small.rlim_cur = 8;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        // The limit applies to every file the process writes, so it is lifted right after the
        // click, before any check could write its output.
        clickAceptar();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), original) << obstacle;
        // The final dot in the filter matches names such as "config.ini.x" but not "config.ini"
        // itself, so an unfinished temporary copy would show up here.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("config.ini.")), QStringList()) << obstacle;
        EXPECT_TRUE(m_form->isVisible()) << obstacle;
        EXPECT_EQ(edit("txtServer")->text(), QStringLiteral("nuevo"));
        ASSERT_EQ(requests.size(), 1) << obstacle;
        EXPECT_EQ(requests[0].style, kMbIconCritical);
        EXPECT_FALSE(requests[0].text.contains(QStringLiteral("secreto")));
        // Indexed by the enum, so the texts must keep the order of Obstacle.
        const QString reason[] = {QStringLiteral("enlace simbólico"), QStringLiteral("solo lectura"),
                                  QStringLiteral("demasiado grande")};
        EXPECT_TRUE(requests[0].text.contains(reason[obstacle])) << requests[0].text.toStdString();
        // Closes this round's dialog before the next one changes the files beneath it.
        m_form.reset();
    }
}

TEST_F(FrmConfigTest, WithoutAKeyringThePasswordStaysEncipheredInTheFileAndTheDialogSaysSo)
{
    // These tests have no session bus, so no keyring.
    const QString noKeyring = QStringLiteral("No hay llavero del escritorio: la contraseña se guarda cifrada en config.ini.");
    const QString silent =
        QStringLiteral("El llavero no ha dado la contraseña guardada; se conserva si no escribe otra.");
    // A marker of 1 with an empty "password" means that the password is held in the keyring.
    const QByteArray inKeyring = "[datos]\r\nservidor=s\r\nusuario=ana\r\npassword=\r\n[velmora]\r\npassword en llavero=1\r\n";
    const struct {
        const char* name;
        QByteArray file;
        QString typed; // empty: the password field is left alone
        QString note;
        QByteArray password; // as saved
        QByteArray marker;   // as saved; empty: none
    } cases[] = {
        {"no file", QByteArray(), QStringLiteral("clave"), noKeyring, enciphered("clave"), QByteArray()},
        {"in the keyring, kept", inKeyring, QString(), silent, QByteArray(), "password en llavero=1"},
        {"in the keyring, replaced", inKeyring, QStringLiteral("nueva"), silent, enciphered("nueva"), "password en llavero=0"},
    };
    // An untouched field keeps the marker at 1 and the file's password empty, so what the keyring
    // holds isn't given up. A typed password goes enciphered into the file and turns the marker to
    // 0, and a file that had no marker gains none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(iniPath());
        if (!c.file.isEmpty())
            writeIni(c.file);
        open();
        QLabel* note = control<QLabel>(QStringLiteral("lblLlavero"));
        // Polls while events keep running, as the note may change after the window is shown; it
        // gives up after ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return note->text() == c.note; }, 10000)) << note->text().toStdString();
        EXPECT_TRUE(note->isVisible());
        if (!c.typed.isEmpty())
            typeInto("txtPassword", c.typed);
        clickAceptar();
        EXPECT_FALSE(m_form->isVisible());
        const QByteArray saved = iniBytes();
        EXPECT_TRUE(saved.contains("\r\npassword=" + c.password + "\r\n")) << saved.constData();
        if (c.marker.isEmpty())
            EXPECT_FALSE(saved.contains("password en llavero")) << saved.constData();
        else
            EXPECT_TRUE(saved.contains("\r\n" + c.marker + "\r\n")) << saved.constData();
        // The state of the keyring is told by the label alone, without a message box.
        EXPECT_TRUE(requests.isEmpty());
    }
}

TEST_F(FrmConfigTest, SigningInWithoutSslToAnotherMachineIsToldAndKept)
{
    const struct {
        const char* server;
        bool ssl;
        bool aut;
        bool told;
    } cases[] = {
        {"smtp.ejemplo.es", false, true, true},
        {"192.0.2.7", false, true, true},
        {"smtp.ejemplo.es", true, true, false},
        {"smtp.ejemplo.es", false, false, false},
        {"localhost", false, true, false},
        {"127.0.0.1", false, true, false},
        {"::1", false, true, false},
    };
    for (const auto& c : cases) {
        QFile::remove(iniPath());
        open();
        typeInto("txtServer", QString::fromLatin1(c.server));
        typeInto("txtPassword", QStringLiteral("secreto"));
        check("chkSSL")->setChecked(c.ssl);
        check("chkAut")->setChecked(c.aut);
        // Leaves only what the save itself asks for to be counted.
        requests.clear();
        clickAceptar();
        // The message informs and doesn't refuse: the dialog closes and the values are stored in
        // the cases with a warning as in those without.
        EXPECT_FALSE(m_form->isVisible()) << c.server;
        EXPECT_TRUE(iniBytes().contains(QByteArray("ssl=") + (c.ssl ? "1" : "0"))) << c.server;
        EXPECT_TRUE(iniBytes().contains(QByteArray("servidor=") + c.server)) << c.server;
        ASSERT_EQ(requests.size(), c.told ? 1 : 0) << c.server;
        if (c.told) {
            EXPECT_EQ(requests[0].style, kMbIconWarning);
            EXPECT_EQ(requests[0].text, QStringLiteral("Sin SSL, la contraseña de la cuenta viajará legible por la red hasta «%1», "
                                                       "y cualquiera que vea la conexión podrá leerla.").arg(QString::fromLatin1(c.server)));
            EXPECT_FALSE(requests[0].text.contains(QStringLiteral("secreto")));
        }
    }
}
