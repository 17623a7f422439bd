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

// %1 takes the refused characters, already joined with their inner quotation marks.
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
const QString kImapServerMissing = QStringLiteral(
    "Escriba el servidor IMAP en el que guardar la copia, o desmarque «Guardar una copia en el servidor (IMAP)».");
const QString kImapPortInvalid = QStringLiteral("El puerto del servidor IMAP debe ser un número entre 1 y 65535.");

const QString kReadablePassword = QStringLiteral(
    "Sin SSL, la contraseña de la cuenta viajará legible por la red hasta «%1», y cualquiera que vea la "
    "conexión podrá leerla.");

// A server on this machine: what it is sent never crosses a network.
bool isThisMachine(const QString& server)
{
    const QString host = server.trimmed().toLower();
    return host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")) || host.startsWith(QLatin1String("127."))
        || host == QLatin1String("::1") || host == QLatin1String("[::1]");
}

// These numbers are at once the positions in cboServ and the values stored in the settings, so
// reordering the list would change the meaning of accounts already saved.
enum Service { kYahoo = 0, kGmail = 1, kOtro = 2 };

// Positions and sizes in this dialog are given in twips, 1440 to the inch: at 96 dpi a pixel is 15
// twips, so a width of 2535 becomes 169 pixels.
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
    // Surrounding spaces are allowed and overflow counts as a failure: " 465 " gives 465, while
    // "12a", an empty text and a number too large for int give nothing.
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
    // Taller than the design, for the sender's name and address and the copy on the server.
    setFixedSize(twipsToPixels(7575), twipsToPixels(6210));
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

    // A copy of each sent message in the account's folder of sent mail, signed in to with the
    // same user and password.
    chkCopiaImap = new QCheckBox(QStringLiteral("Guardar una copia en el servidor (IMAP)"), this);
    chkCopiaImap->setObjectName(QStringLiteral("chkCopiaImap"));
    place(chkCopiaImap, 240, 4260, 6375, 255);

    addLabel(12, QStringLiteral("Servidor IMAP"), 240, 4700);
    txtServerImap = new QLineEdit(this);
    txtServerImap->setObjectName(QStringLiteral("txtServerImap"));
    place(txtServerImap, 1800, 4640, 2535, 285);

    addLabel(13, QStringLiteral("Puerto"), 4680, 4700);
    txtPortImap = new QLineEdit(QStringLiteral("143"), this);
    txtPortImap->setObjectName(QStringLiteral("txtPortImap"));
    place(txtPortImap, 5520, 4640, 855, 285);

    chkSSLImap = new QCheckBox(QStringLiteral("Usar SSL en el servidor IMAP"), this);
    chkSSLImap->setObjectName(QStringLiteral("chkSSLImap"));
    place(chkSSLImap, 240, 5100, 6375, 255);

    // Beside the password, where it is kept when that is not the keyring.
    lblLlavero = new QLabel(this);
    lblLlavero->setObjectName(QStringLiteral("lblLlavero"));
    lblLlavero->setWordWrap(true);
    lblLlavero->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblLlavero, 4680, 1680, 2535, 570);

    const QList<QWidget*> inVerdana = {txtServer, txtUser, txtPort, txtPassword, txtNombre, txtDireccion, chkAut, chkSSL,
                                       chkCopiaImap, txtServerImap, txtPortImap, chkSSLImap, lblLlavero};
    for (QWidget* widget : inVerdana)
        widget->setFont(font);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    place(CmdAceptar, 3720, 5700, 1695, 375);

    // Esc and the close box reject the dialog as this button does.
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setAutoDefault(false);
    place(CmdCancelar, 5640, 5700, 1575, 375);

    // Only a pick by the user applies a preset; selecting the stored entry while loading does not.
    connect(cboServ, &QComboBox::activated, this, &FrmConfig::cboServClick);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmConfig::cmdAceptarClick);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The address follows the user name until it is typed by hand.
    connect(txtUser, &QLineEdit::textEdited, this, &FrmConfig::followUser);
    connect(chkCopiaImap, &QCheckBox::toggled, this, &FrmConfig::showImapFields);

    load();
    // Whatever comes into the field after loading, typed or from a preset, is the password now.
    connect(txtPassword, &QLineEdit::textChanged, this, [this] { m_storedPasswordUnknown = false; });
}

// Defined here, where clsIni is a complete type, as deleting the object held by m_ini requires.
FrmConfig::~FrmConfig() = default;

void FrmConfig::showModal(QWidget* owner)
{
    // The dialog lives on the stack and exec() blocks until it closes, so each opening rereads the
    // settings and drops whatever was typed and cancelled before.
    FrmConfig dialog(owner);
    dialog.exec();
}

void FrmConfig::addLabel(int index, const QString& caption, int left, int top)
{
    // The parent dialog owns the label and deletes it. The font is set before adjustSize() so that
    // the size fits the caption as drawn; index serves only to form the object name.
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

    chkCopiaImap->setChecked(account.copiaImap);
    txtServerImap->setText(account.servidorImap);
    txtPortImap->setText(account.puertoImap);
    chkSSLImap->setChecked(integerOf(account.sslImap) == 1);
    showImapFields(account.copiaImap);
}

void FrmConfig::showImapFields(bool copied)
{
    for (QWidget* field : {static_cast<QWidget*>(txtServerImap), static_cast<QWidget*>(txtPortImap),
                           static_cast<QWidget*>(chkSSLImap)})
        field->setEnabled(copied);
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
    if (m_storedPasswordUnknown && entry != m_loadedEntry) {
        messageBox(this, kRetypePassword, kMbIconWarning);
        return;
    }
    const bool toKeyring = !m_storedPasswordUnknown && !password.isEmpty() && m_keyringAvailable;
    // Refused before anything is written: stored in the file, such a password would come back
    // different.
    const QStringList unstorable = toKeyring ? QStringList() : m_ini->unstorableCharacters(m_cipherKey, password);
    if (!unstorable.isEmpty()) {
        messageBox(this, kUnstorablePassword.arg(unstorable.join(QStringLiteral("», «"))), kMbIconWarning);
        return;
    }
    const std::optional<int> imapPort = integerOf(txtPortImap->text());
    if (chkCopiaImap->isChecked() && txtServerImap->text().trimmed().isEmpty()) {
        messageBox(this, kImapServerMissing, kMbIconWarning);
        return;
    }
    if (chkCopiaImap->isChecked() && (!imapPort || *imapPort < 1 || *imapPort > 65535)) {
        messageBox(this, kImapPortInvalid, kMbIconWarning);
        return;
    }
    // The user may have reasons (a server that offers nothing else); they are told, not stopped.
    // The copy on the IMAP server signs in with the same password.
    QStringList readableAt;
    if (chkAut->isChecked() && !chkSSL->isChecked())
        readableAt << txtServer->text().trimmed();
    if (chkCopiaImap->isChecked() && !chkSSLImap->isChecked())
        readableAt << txtServerImap->text().trimmed();
    readableAt.removeDuplicates();
    for (const QString& server : std::as_const(readableAt)) {
        if (!server.isEmpty() && !isThisMachine(server))
            messageBox(this, kReadablePassword.arg(server), kMbIconWarning);
    }
    if (!toKeyring) {
        save(m_storedPasswordUnknown, entry);
        return;
    }
    setStoring(true);
    writeToKeyring(entry, password, this, [this, entry](bool kept) {
        setStoring(false);
        if (kept)
            save(true, entry);
        else
            messageBox(this, kKeyringRefused, kMbIconWarning);
    });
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
        {kKeyCopiaImap, chkCopiaImap->isChecked() ? 1 : 0},
        {kKeyServidorImap, txtServerImap->text().trimmed()},
        {kKeyPuertoImap, txtPortImap->text().trimmed()},
        {kKeySslImap, chkSSLImap->isChecked() ? 1 : 0},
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
    const QList<QWidget*> controls = {txtServer, cboServ, txtUser, txtPort, txtPassword, txtNombre, txtDireccion, chkAut,
                                      chkSSL, chkCopiaImap, txtServerImap, txtPortImap, chkSSLImap, CmdAceptar, CmdCancelar};
    for (QWidget* control : controls)
        control->setEnabled(!storing);
}

void FrmConfig::reject()
{
    if (!m_storing)
        QDialog::reject();
}

} // namespace velmora
