#include "settings/FrmConfig.h"

#include "platform/core/Twips.h"
#include "platform/dialogs/Dialogs.h"
#include "settings/AccountSettings.h"
#include "settings/Keyring.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace velmora {

namespace {

const QString kYahooPrompt = QStringLiteral(
    "Escriba el identificador de su cuenta de Yahoo.\n\n"
    "Puede escribir la dirección completa (por ejemplo, nombre@yahoo.com) "
    "o solo la parte anterior a la arroba (nombre).");
const QString kGmailPrompt = QStringLiteral(
    "Escriba el identificador de su cuenta de Gmail.\n\n"
    "Puede escribir la dirección completa (por ejemplo, nombre@gmail.com) "
    "o solo la parte anterior a la arroba (nombre).");
const QString kYahooNotice = QStringLiteral(
    "Para poder utilizar el acceso pop y Smtp de Yahoo, deberá estar activada la opción "
    "'Acceso web y Pop', desde las opciones generales de la cuenta de Yahoo");

const QString kUnstorablePassword = QStringLiteral(
    "La contraseña no se puede guardar: contiene caracteres que el archivo de configuración no admite "
    "en el lugar en que están: «%1». Escriba una contraseña sin ellos.");

const QString kNoKeyring = QStringLiteral(
    "No hay llavero del escritorio: la contraseña se guarda cifrada en config.ini.");
const QString kKeyringSilent = QStringLiteral(
    "El llavero no ha dado la contraseña guardada; se conserva si no escribe otra.");
const QString kKeyringRefused = QStringLiteral(
    "No se ha guardado la cuenta: el llavero del escritorio no ha aceptado la contraseña (puede estar "
    "bloqueado); desbloquéelo y pulse de nuevo «Aceptar», o pulse «Cancelar».");
const QString kRetypePassword = QStringLiteral(
    "Escriba de nuevo la contraseña: el llavero del escritorio no la ha dado, y sin ella no se puede "
    "guardar para otro usuario u otro servidor.");

enum Service { kYahoo = 0, kGmail = 1, kOtro = 2 };

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QFont verdana()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    return font;
}

// Values written by hand may be anything; what is not a whole number reads as nothing.
std::optional<int> integerOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

FrmConfig::FrmConfig(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Datos de la cuenta de correo"));
    // Two rows taller than the design, for the sender's name and address.
    setFixedSize(twipsToPixels(7575), twipsToPixels(4950));
    const QFont font = verdana();

    addLabel(4, QStringLiteral("Servidor SMTP"), 240, 550);
    txtServer = new QLineEdit(this);
    txtServer->setObjectName(QStringLiteral("txtServer"));
    place(txtServer, 1800, 480, 2535, 285);

    addLabel(9, QStringLiteral("Servicio:"), 4680, 550);
    cboServ = new QComboBox(this);
    cboServ->setObjectName(QStringLiteral("cboServ"));
    cboServ->addItems({QStringLiteral("Yahoo"), QStringLiteral("Gmail"), QStringLiteral("Otro")});
    cboServ->setCurrentIndex(-1);
    place(cboServ, 5520, 480, 1695, 315);

    addLabel(6, QStringLiteral("Usuario"), 240, 1120);
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    place(txtUser, 1800, 1080, 2535, 285);

    addLabel(5, QStringLiteral("Puerto"), 4680, 1080);
    txtPort = new QLineEdit(QStringLiteral("25"), this);
    txtPort->setObjectName(QStringLiteral("txtPort"));
    // Wide enough for five digits whole.
    place(txtPort, 5520, 1080, 855, 285);

    addLabel(7, QStringLiteral("Password"), 240, 1720);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    place(txtPassword, 1800, 1680, 2535, 285);

    // Who the mail is from, as its readers see it.
    addLabel(10, QStringLiteral("Nombre"), 240, 2320);
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    place(txtNombre, 1800, 2280, 5415, 285);

    addLabel(11, QStringLiteral("Dirección"), 240, 2920);
    txtDireccion = new QLineEdit(this);
    txtDireccion->setObjectName(QStringLiteral("txtDireccion"));
    place(txtDireccion, 1800, 2880, 5415, 285);

    chkAut = new QCheckBox(QStringLiteral("Esta cuenta requiere autentificación."), this);
    chkAut->setObjectName(QStringLiteral("chkAut"));
    place(chkAut, 240, 3480, 5655, 255);

    chkSSL = new QCheckBox(QStringLiteral("Usar SSL - Algunos servidores requieren esta opción"), this);
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    place(chkSSL, 240, 3840, 6375, 255);

    // Beside the password, where it is kept when that is not the keyring.
    lblLlavero = new QLabel(this);
    lblLlavero->setObjectName(QStringLiteral("lblLlavero"));
    lblLlavero->setWordWrap(true);
    lblLlavero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblLlavero, 4680, 1680, 2535, 570);

    const QList<QWidget*> inVerdana = {txtServer, txtUser, txtPort, txtPassword, txtNombre,
                                       txtDireccion, chkAut, chkSSL, lblLlavero};
    for (QWidget* widget : inVerdana)
        widget->setFont(font);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    place(CmdAceptar, 3720, 4440, 1695, 375);

    // Esc and the close box reject the dialog as this button does.
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setAutoDefault(false);
    place(CmdCancelar, 5640, 4440, 1575, 375);

    // Only a pick by the user applies a preset; selecting the stored entry while loading does not.
    connect(cboServ, &QComboBox::activated, this, &FrmConfig::cboServClick);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmConfig::cmdAceptarClick);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The address follows the user name until it is typed by hand.
    connect(txtUser, &QLineEdit::textEdited, this, &FrmConfig::followUser);

    load();
    // Whatever comes into the field after loading, typed or from a preset, is the password now.
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { m_storedPasswordUnknown = false; });
}

FrmConfig::~FrmConfig() = default;

void FrmConfig::showModal(QWidget* owner)
{
    FrmConfig dialog(owner);
    dialog.exec();
}

void FrmConfig::addLabel(int index, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Label4(%1)").arg(index));
    label->setFont(verdana());
    label->adjustSize();
    label->move(twipsToPixels(left), twipsToPixels(top));
}

void FrmConfig::load()
{
    m_ini = std::make_unique<clsIni>();
    m_pathIni = settingsFilePath();
    const AccountSettings account = readAccount(*m_ini, m_pathIni);

    const std::optional<int> service = integerOf(account.servicioMail);
    cboServ->setCurrentIndex(service && *service >= -1 && *service <= kOtro ? *service : -1);

    txtServer->setText(account.servidor);
    txtPort->setText(account.puerto);
    txtUser->setText(account.usuario);

    m_cipherKey = account.cipherKey;
    m_keyringAvailable = keyringAvailable();
    if (!m_keyringAvailable)
        lblLlavero->setText(kNoKeyring);
    m_loadedInKeyring = account.passwordInKeyring;
    m_loadedEntry = keyringEntry(account.usuario, account.servidor);
    if (m_loadedInKeyring) {
        m_storedPasswordUnknown = true;
        readFromKeyring(m_loadedEntry, this, [this](std::optional<QString> password) {
            if (!m_storedPasswordUnknown)
                return;
            if (password)
                txtPassword->setText(*password);
            else
                lblLlavero->setText(kKeyringSilent);
        });
    } else {
        txtPassword->setText(account.password);
    }

    chkSSL->setChecked(integerOf(account.ssl) == 1);
    chkAut->setChecked(integerOf(account.aut) == 1);

    txtNombre->setText(account.nombre);
    m_userAddress = addressOfUser(account.usuario, account.servicioMail);
    txtDireccion->setText(senderAddress(account));
}

void FrmConfig::followUser()
{
    const QString address = addressOfUser(txtUser->text(), QString::number(cboServ->currentIndex()));
    if (txtDireccion->text().trimmed() == m_userAddress)
        txtDireccion->setText(address);
    m_userAddress = address;
}

void FrmConfig::cboServClick(int index)
{
    switch (index) {
    case kYahoo: {
        txtPort->setText(QStringLiteral("465"));
        chkAut->setChecked(true);
        chkSSL->setChecked(true);
        txtServer->setText(yahooSmtpHost(*m_ini, m_pathIni));
        const QString account = inputBox(this, kYahooPrompt);
        if (!account.isEmpty()) {
            txtUser->setText(account);
            messageBox(this, kYahooNotice, kMbIconInformation);
        }
        followUser();
        break;
    }
    case kGmail: {
        txtPort->setText(QStringLiteral("465"));
        chkAut->setChecked(true);
        chkSSL->setChecked(true);
        txtServer->setText(gmailSmtpHost(*m_ini, m_pathIni));
        const QString account = inputBox(this, kGmailPrompt);
        if (!account.isEmpty())
            txtUser->setText(account);
        followUser();
        break;
    }
    case kOtro:
        chkAut->setChecked(true);
        chkSSL->setChecked(false);
        txtServer->clear();
        txtPort->setText(QStringLiteral("25"));
        txtPassword->clear();
        txtUser->clear();
        followUser();
        break;
    }
}

void FrmConfig::cmdAceptarClick()
{
    const QString password = txtPassword->text();
    const QString entry = keyringEntry(txtUser->text(), txtServer->text());
    if (m_storedPasswordUnknown) {
        if (entry != m_loadedEntry) {
            messageBox(this, kRetypePassword, kMbIconWarning);
            return;
        }
        save(true, entry);
        return;
    }
    if (!password.isEmpty() && m_keyringAvailable) {
        setStoring(true);
        writeToKeyring(entry, password, this, [this, entry](bool kept) {
            setStoring(false);
            if (kept)
                save(true, entry);
            else
                messageBox(this, kKeyringRefused, kMbIconWarning);
        });
        return;
    }
    // Refused before anything is written: stored, such a password would come back different.
    const QStringList unstorable = m_ini->unstorableCharacters(m_cipherKey, password);
    if (!unstorable.isEmpty()) {
        messageBox(this, kUnstorablePassword.arg(unstorable.join(QStringLiteral("», «"))), kMbIconWarning);
        return;
    }
    save(false, entry);
}

void FrmConfig::save(bool passwordInKeyring, const QString& entry)
{
    const QList<clsIni::Entry> values = {
        {kKeyServicioMail, cboServ->currentIndex()},
        {kKeyServidor, txtServer->text()},
        {kKeyUsuario, txtUser->text()},
        // A line edit holds at most 32,767 characters, so the cipher's length limit is never hit.
        {kKeyPassword, passwordInKeyring ? QString() : m_ini->Encriptar(m_cipherKey, txtPassword->text(), 1)},
        {kKeyPuerto, txtPort->text()},
        {kKeySsl, chkSSL->isChecked() ? 1 : 0},
        {kKeyAut, chkAut->isChecked() ? 1 : 0},
    };
    QList<clsIni::Entry> velmora = {
        {kKeyNombre, txtNombre->text().trimmed()},
        {kKeyDireccion, txtDireccion->text().trimmed()},
    };
    // A file that never had its password in the keyring stays as earlier versions wrote it.
    if (passwordInKeyring || m_loadedInKeyring)
        velmora.append({kKeyPasswordEnLlavero, passwordInKeyring ? 1 : 0});
    // writeValues has told the user why; staying open keeps what was typed.
    if (!m_ini->writeValues(m_pathIni, {{kSectionDatos, values}, {kSectionVelmora, velmora}}))
        return;
    // Nothing would read the entry the account was loaded with any more.
    if (m_loadedInKeyring && (!passwordInKeyring || entry != m_loadedEntry))
        removeFromKeyring(m_loadedEntry);
    accept();
}

void FrmConfig::setStoring(bool storing)
{
    m_storing = storing;
    // Nothing changes under the account while the keyring takes its password.
    const QList<QWidget*> controls = {txtServer, cboServ, txtUser, txtPort, txtPassword, txtNombre,
                                      txtDireccion, chkAut, chkSSL, CmdAceptar, CmdCancelar};
    for (QWidget* control : controls)
        control->setEnabled(!storing);
}

void FrmConfig::reject()
{
    if (!m_storing)
        QDialog::reject();
}

} // namespace velmora
