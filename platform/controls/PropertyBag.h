#pragma once

#include "platform/controls/PictureObject.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <utility>

namespace velmora {

class FontObject;

// A font as a stored value.
struct StoredFont {
    QString name;
    double size = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0;

    static StoredFont of(const FontObject& font);
    void applyTo(FontObject& font) const;
    friend bool operator==(const StoredFont&, const StoredFont&) = default;
};

// A control's stored properties: named values in the order they were written, and their text
// form, the property store file ("*.props" in resources/).
//
// The file is UTF-8 text, one property per line, in writing order:
//
//     # a comment; blank lines are ignored
//     Name = int -1                      whole numbers (a Boolean is -1 or 0)
//     Name = num 8.25                    other numbers
//     Name = str "text"                  with \\ \" \n \t escapes
//     Name = font "Tahoma" 8.25 400 0 0 0 0
//                                        name, size, weight, italic, underline, strikethrough,
//                                        character set
//     Name = picture                     a bitmap picture: the bytes of a PNG file, base64, on
//         iVBORw0KGgoAAAANSUhEUgAAABAA   the indented lines that follow (76 characters each)
//     Name = bytes                       a byte array, base64 on the indented lines that follow
//         IyBhIG5lc3RlZCBiYWcK           (a nested bag is stored as its own text)
//
// A value that cannot be read (an unknown kind, a broken number, string or picture) makes
// that property's read fail; the other properties are read all the same.
class PropertyBag {
public:
    // The value is left out when it equals the default (numbers by value, a Boolean as -1 or 0,
    // pictures by identity, "nothing" as an invalid QVariant or a null picture).
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());
    // The value stored under the name (the first, if it was written twice), the default when
    // there is none, an invalid QVariant when it cannot be read. Whole numbers come back as
    // qint64, pictures as std::shared_ptr<PictureObject>, fonts as StoredFont.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;

    // The text form, and back; lines that are not properties are skipped.
    QByteArray Contents() const;
    void setContents(const QByteArray& text);

    // False, with nothing changed, when the file cannot be read or written; a write replaces
    // the file whole or not at all.
    bool load(const QString& path);
    bool save(const QString& path) const;

    QStringList names() const;

private:
    QVector<std::pair<QString, QVariant>> m_entries;
};

} // namespace velmora
