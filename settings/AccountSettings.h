#pragma once

#include <QString>

namespace velmora {

class clsIni;

// The cipher key of the account password when the settings name none.
inline const QString kDefaultCipherKey = QStringLiteral("KorvTund");

// The account of section "datos" as stored, with the password deciphered, the cipher key it
// was stored with, and whether the password is in the desktop's keyring instead (then the
// password here is empty: it is read from there). Missing keys give "-1" for the service, "0"
// for "ssl" and "Aut", and empty texts for the rest.
struct AccountSettings {
    QString servicioMail;
    QString servidor;
    QString usuario;
    QString password;
    QString puerto;
    QString ssl;
    QString aut;
    QString cipherKey;
    bool passwordInKeyring = false;
    // The copy of sent messages on the IMAP server, signed in to with the same user.
    bool copiaImap = false;
    QString servidorImap;
    QString puertoImap;
    QString sslImap;
};

// Reads the whole account from one read of the settings file, so that a send or the dialog
// costs one pass over it however large it has grown.
AccountSettings readAccount(const clsIni& ini, const QString& path_ini);

} // namespace velmora
