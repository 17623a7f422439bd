#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace velmora {

// Reads and writes single values of the settings file, and enciphers the account password.
// Holds no state: every call opens, reads or writes, and closes the file.
class clsIni {
public:
    // The longest value that reads back whole.
    static constexpr int kMaxValueLength = 255;

    struct Request {
        QString SECCION;
        QString Key;
        QVariant Default;
    };
    using Entry = std::pair<QString, QVariant>; // key, value
    struct Section {
        QString SECCION;
        QList<Entry> entries;
    };

    // The value of Key in SECCION, at most 255 characters; Default (a text or a number) when the
    // file, the section or the key is missing. A Default that has no text form shows the error
    // in a critical message box and gives an empty text.
    QString getValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Default) const;

    // The values asked for, each as getValue gives it, from one read of the file.
    QStringList getValues(const QString& path_ini, const QList<Request>& requests) const;

    // Stores Valor (a text or a number) under Key in SECCION. When it cannot be stored (no text
    // form, a character the file cannot hold, an unwritable folder, a full disk, a file that is
    // a symbolic link or read-only) the reason is shown in a critical message box and false is
    // returned; nothing of the file is lost then.
    bool writeValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Valor) const;

    // Stores every entry in SECCION in one replacement of the file, or none of them: every value
    // is checked before anything is written. Failures are shown as writeValue shows them.
    bool writeValues(const QString& path_ini, const QString& SECCION, const QList<Entry>& entries) const;
    // The same for the entries of several sections, all in one replacement of the file.
    bool writeValues(const QString& path_ini, const QList<Section>& sections) const;

    // The characters of Text that keep it from being stored enciphered with UserKey and read
    // back as it was: those the file's code page lacks, those that encipher to a line break or a
    // zero byte at the place where they stand, and those the cipher does not give back (code
    // 255). Each once, in order. (Its length is checked where it is written.)
    QStringList unstorableCharacters(const QString& UserKey, const QString& Text) const;

    // Action exactly 1 enciphers Text with UserKey, exactly 2 deciphers it; anything else, an
    // empty key or an empty text gives an empty text. Works on Windows-1252 codes, one
    // character at a time. Lengths are 16-bit: a key or text of more than 32,767 characters
    // throws std::overflow_error.
    QString Encriptar(const QString& UserKey, const QString& Text, float Action) const;

private:
    bool store(const QString& path_ini, const QList<Section>& sections, const QString& what) const;
};

} // namespace velmora
