#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

// Reads and writes single values of the settings file, and enciphers the account password.
// Holds no state: every call opens, reads or writes, and closes the file.
class clsIni {
public:
    // The value of Key in SECCION, at most 255 characters; Default (a text or a number) when the
    // file, the section or the key is missing. A Default that has no text form shows the error
    // in a critical message box and gives an empty text.
    QString getValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Default) const;

    // Stores Valor (a text or a number) under Key in SECCION. When it cannot be stored (no text
    // form, an unwritable folder, a full disk) the reason is shown in a critical message box
    // and false is returned; nothing of the file is lost then.
    bool writeValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Valor) const;

    // Action exactly 1 enciphers Text with UserKey, exactly 2 deciphers it; anything else, an
    // empty key or an empty text gives an empty text. Works on Windows-1252 codes, one
    // character at a time. Lengths are 16-bit: a key or text of more than 32,767 characters
    // throws std::overflow_error.
    QString Encriptar(const QString& UserKey, const QString& Text, float Action) const;
};

} // namespace velmora
