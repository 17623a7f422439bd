#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class clsIni;

// The account dialog: server, port, user, password, the sender's name and address, SSL and
// authentication, with presets for Yahoo, Gmail and other servers. Loads from the settings file
// when created; "&Aceptar" writes every field back, cancelling writes nothing. The password goes
// to the desktop's keyring when the session has one, otherwise enciphered into the file, and
// lblLlavero says so. Controls carry their design names as object names (txtServer, cboServ,
// CmdAceptar, "Label4(4)", ...).
class FrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit FrmConfig(QWidget* owner = nullptr);
    ~FrmConfig() override;

    // Opens the dialog modally, centred on owner, and returns when it is closed.
    static void showModal(QWidget* owner);

    // Not while the password is being handed to the keyring: the account is saved after it.
    void reject() override;

private:
    void load();
    void cboServClick(int index);
    void cmdAceptarClick();
    void followUser();
    void save(bool passwordInKeyring, const QString& entry);
    void setStoring(bool storing);
    void showImapFields(bool copied);
    void addLabel(int index, const QString& caption, int left, int top);

    std::unique_ptr<clsIni> m_ini;
    QString m_pathIni;
    QString m_cipherKey;
    bool m_keyringAvailable = false;
    bool m_loadedInKeyring = false;      // where the file kept the password when loaded
    QString m_loadedEntry;               // and its keyring entry then
    bool m_storedPasswordUnknown = false; // in the keyring, neither shown nor replaced yet
    bool m_storing = false;
    // The address the user name last made; the address field follows it while it shows it.
    QString m_userAddress;

    QLineEdit* txtServer = nullptr;
    QComboBox* cboServ = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtDireccion = nullptr;
    QCheckBox* chkAut = nullptr;
    QCheckBox* chkSSL = nullptr;
    QCheckBox* chkCopiaImap = nullptr;
    QLineEdit* txtServerImap = nullptr;
    QLineEdit* txtPortImap = nullptr;
    QCheckBox* chkSSLImap = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QLabel* lblLlavero = nullptr;
};

} // namespace velmora
