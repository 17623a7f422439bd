#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

// The settings file and the password cipher work on Windows-1252 bytes. Every one of the 256
// bytes has its own character (the five bytes the code page leaves unassigned map to the C1
// controls of the same number), so bytes -> text -> bytes always gives the same bytes back.

// One byte per UTF-16 code unit; a unit the code page cannot show becomes "?".
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

// The characters of text that the code page has no byte for, each once, in order of first
// appearance (a character outside the 16-bit range stays whole).
QStringList charactersOutsideWindows1252(const QString& text);

// The code of one character, or the code of "?" when the code page has no byte for it.
unsigned char windows1252Code(QChar character);
QChar windows1252Character(unsigned char code);

} // namespace velmora
