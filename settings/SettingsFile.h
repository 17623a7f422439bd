#pragma once

#include <QString>

namespace velmora {

class clsIni;

// The section that holds the account, and its keys.
inline const QString kSectionDatos = QStringLiteral("datos");
inline const QString kKeyServicioMail = QStringLiteral("servicio Mail");
inline const QString kKeyServidor = QStringLiteral("servidor");
inline const QString kKeyUsuario = QStringLiteral("usuario");
inline const QString kKeyPassword = QStringLiteral("password");
inline const QString kKeyPuerto = QStringLiteral("puerto");
inline const QString kKeySsl = QStringLiteral("ssl");
inline const QString kKeyAut = QStringLiteral("Aut");

// Our own options, each optional, in a section of their own so that "datos" stays as other
// readers of the file expect it.
inline const QString kSectionVelmora = QStringLiteral("velmora");
inline const QString kKeyClave = QStringLiteral("clave");               // the password's cipher key
inline const QString kKeyServidorYahoo = QStringLiteral("servidor Yahoo"); // the presets' hosts
inline const QString kKeyServidorGmail = QStringLiteral("servidor Gmail");
inline const QString kKeyRevisarOrtografia = QStringLiteral("revisar ortografia"); // "1" on, "0" off
// "1" when the account password is in the desktop's keyring and "password" is empty.
inline const QString kKeyPasswordEnLlavero = QStringLiteral("password en llavero");
// The questions asked before a message leaves, "1" on, "0" off.
inline const QString kKeyAvisarAdjuntos = QStringLiteral("avisar adjuntos");
inline const QString kKeyAvisarAsunto = QStringLiteral("avisar asunto");
inline const QString kKeyPreguntarImagenes = QStringLiteral("preguntar imagenes");
// A copy of each sent message on the account's IMAP server: "1" on; its server, port and "ssl"
// as in "datos" (1: TLS from the first byte on port 993, STARTTLS on any other port).
inline const QString kKeyCopiaImap = QStringLiteral("copia IMAP");
inline const QString kKeyServidorImap = QStringLiteral("servidor IMAP");
inline const QString kKeyPuertoImap = QStringLiteral("puerto IMAP");
inline const QString kKeySslImap = QStringLiteral("ssl IMAP");
inline const QString kKeyNombre = QStringLiteral("nombre");       // the sender's name, may be empty
inline const QString kKeyDireccion = QStringLiteral("direccion"); // the sender's address

// config.ini in the program's folder when that folder holds one that is the user's, or takes new
// files, and neither the file nor the folder can be changed by anyone else; otherwise
// velmora/config.ini in the user's configuration folder ($XDG_CONFIG_HOME, usually ~/.config),
// which is created when missing.
QString settingsFilePath();

// The servers of section "velmora"; a missing or empty value gives the default:
// "smtp.mail.yahoo.com", "smtp.gmail.com". (The cipher key is read with the account.)
QString yahooSmtpHost(const clsIni& ini, const QString& path_ini);
QString gmailSmtpHost(const clsIni& ini, const QString& path_ini);
// An option of section "velmora" that is on unless it says "0".
bool optionOn(const clsIni& ini, const QString& path_ini, const QString& key);
bool spellCheckingOption(const clsIni& ini, const QString& path_ini);

} // namespace velmora
