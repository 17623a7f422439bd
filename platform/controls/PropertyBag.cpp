/*
 * Keeps name and value pairs in one list and turns that list into line-based text and back.
 * Writing drops a value that matches its default; Contents passes the rest through textOf, and
 * setContents cuts the text into kind, rest of line and indented block for valueFrom. A value that
 * fails to parse is kept as an Unreadable marker, so ReadProperty can tell it from a name that is
 * absent. textOf and valueFrom have to agree on the form of each kind, so a change to one needs
 * the matching change in the other.
 */
#include "platform/controls/PropertyBag.h"

#include "platform/controls/FontObject.h"
#include "platform/gdi/Objects.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QStringList>

namespace velmora {

namespace {

using Picture = std::shared_ptr<PictureObject>;

constexpr int kBase64LineLength = 76;
// setContents knows a block line by its leading space, so the indent has to begin with one.
constexpr const char* kIndent = "    ";

// What a property holds when its stored value cannot be read.
struct Unreadable {
    friend bool operator==(const Unreadable&, const Unreadable&) = default;
};

bool isPicture(const QVariant& value) { return value.metaType() == QMetaType::fromType<Picture>(); }
bool isFont(const QVariant& value) { return value.metaType() == QMetaType::fromType<StoredFont>(); }
bool isWhole(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
bool isNumber(const QVariant& value) { return isWhole(value) || value.metaType().id() == QMetaType::Double; }

// Booleans are stored as -1 for true.
qint64 wholeOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return value.toLongLong();
}

bool isNothing(const QVariant& value) { return !value.isValid() || (isPicture(value) && !value.value<Picture>()); }

bool sameValue(const QVariant& value, const QVariant& defaultValue)
{
    // Settled first, so that an invalid QVariant and a null picture match each other and the
    // picture test below compares non-null pointers.
    if (isNothing(value) || isNothing(defaultValue))
        return isNothing(value) && isNothing(defaultValue);
    if (isNumber(value) && isNumber(defaultValue)) {
        // Whole numbers are compared as 64-bit integers, because a double cannot tell some
        // integers above 2^53 apart. Through wholeOf, true equals an int -1 but differs from an
        // int 1.
        if (isWhole(value) && isWhole(defaultValue))
            return wholeOf(value) == wholeOf(defaultValue);
        return value.toDouble() == defaultValue.toDouble();
    }
    if (isPicture(value) || isPicture(defaultValue))
        return isPicture(value) && isPicture(defaultValue) && value.value<Picture>() == defaultValue.value<Picture>();
    if (isFont(value) || isFont(defaultValue))
        return isFont(value) && isFont(defaultValue) && value.value<StoredFont>() == defaultValue.value<StoredFont>();
    // The types have to match as well, so a string and a byte array with the same characters count
    // as different and the value is written.
    return value.metaType() == defaultValue.metaType() && value == defaultValue;
}

QByteArray quoted(const QString& text)
{
    QByteArray out = "\"";
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot be taken for one of these escapes. A newline has to be escaped because
    // setContents splits the text at newlines before it looks at quotes.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    return out + '"';
}

// The quoted text at the start of `text`; what follows it is left in `rest`.
bool unquote(const QByteArray& text, QString& value, QByteArray& rest)
{
    if (!text.startsWith('"'))
        return false;
    QByteArray out;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // The outputs are set only once the closing quote is found. For the text "a\"b" 8.25
            // the value becomes a"b and the rest 8.25, which is how fontFrom gets at the numbers
            // after the name.
            value = QString::fromUtf8(out);
            rest = text.mid(i + 1).trimmed();
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: return false;
        }
    }
    return false;
}

// Cuts the base64 text into indented lines. 100 bytes encode to 136 characters and give lines of
// 76 and 60; an empty array gives no lines at all.
QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += kBase64LineLength)
        out += kIndent + encoded.mid(i, kBase64LineLength) + '\n';
    return out;
}

QByteArray pngOf(const Picture& picture)
{
    // Icons and vector pictures come back as empty bytes, which makes textOf leave the whole
    // property out of the text, although ReadProperty still returns it from this bag.
    if (!picture || picture->type() != PictureObject::Bitmap)
        return {};
    QImage image = gdi::imageFromBitmap(gdi::HBITMAP(picture->handle()));
    // The same bytes for the same pixels, whatever screen the writer runs on.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray textOf(const QString& name, const QVariant& value)
{
    const QByteArray head = name.toUtf8() + " = ";
    if (isWhole(value))
        return head + "int " + QByteArray::number(wholeOf(value)) + '\n';
    // 17 significant digits bring any finite double back exactly when it is read; a short value
    // such as 8.25 is still written as 8.25.
    if (value.metaType().id() == QMetaType::Double)
        return head + "num " + QByteArray::number(value.toDouble(), 'g', 17) + '\n';
    if (value.metaType().id() == QMetaType::QString)
        return head + "str " + quoted(value.toString()) + '\n';
    if (value.metaType().id() == QMetaType::QByteArray)
        return head + "bytes\n" + base64Lines(value.toByteArray());
    if (isPicture(value)) {
        const QByteArray png = pngOf(value.value<Picture>());
        return png.isEmpty() ? QByteArray() : head + "picture\n" + base64Lines(png);
    }
    if (isFont(value)) {
        const StoredFont f = value.value<StoredFont>();
        return head + "font " + quoted(f.name) + ' ' + QByteArray::number(f.size, 'g', 17) + ' '
               + QByteArray::number(f.weight) + ' ' + QByteArray::number(f.italic ? 1 : 0) + ' '
               + QByteArray::number(f.underline ? 1 : 0) + ' ' + QByteArray::number(f.strikethrough ? 1 : 0) + ' '
               + QByteArray::number(f.charset) + '\n';
    }
    // A value of some other type, the Unreadable marker included, has no text form and adds no
    // line.
    return {};
}

QVariant fontFrom(const QByteArray& text)
{
    StoredFont font;
    QByteArray rest;
    if (!unquote(text, font.name, rest))
        return QVariant::fromValue(Unreadable{});
    // simplified() folds runs of spaces into one, so extra spacing does not add empty fields. The
    // six fields follow the order textOf writes: size, weight, italic, underline, strikethrough,
    // charset.
    const QList<QByteArray> fields = rest.simplified().split(' ');
    if (fields.size() != 6)
        return QVariant::fromValue(Unreadable{});
    bool ok[6] = {};
    font.size = fields[0].toDouble(&ok[0]);
    font.weight = fields[1].toInt(&ok[1]);
    font.italic = fields[2].toInt(&ok[2]) != 0;
    font.underline = fields[3].toInt(&ok[3]) != 0;
    font.strikethrough = fields[4].toInt(&ok[4]) != 0;
    font.charset = fields[5].toInt(&ok[5]);
    // One bad field makes the whole font unreadable, so a half-parsed font is not handed out.
    for (const bool each : ok) {
        if (!each)
            return QVariant::fromValue(Unreadable{});
    }
    return QVariant::fromValue(font);
}

QVariant valueFrom(const QByteArray& kind, const QByteArray& text, const QByteArray& block)
{
    bool ok = false;
    if (kind == "int") {
        const qint64 whole = text.toLongLong(&ok);
        return ok ? QVariant(whole) : QVariant::fromValue(Unreadable{});
    }
    if (kind == "num") {
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant::fromValue(Unreadable{});
    }
    if (kind == "str") {
        QString value;
        QByteArray rest;
        // Text left over after the closing quote makes the string unreadable.
        return unquote(text, value, rest) && rest.isEmpty() ? QVariant(value) : QVariant::fromValue(Unreadable{});
    }
    if (kind == "font")
        return fontFrom(text);
    // With this option a stray character makes the decoding fail instead of being skipped. An
    // empty block decodes to an empty array, which is a valid "bytes" value but gives a null image
    // and so an unreadable picture.
    const auto decoded = QByteArray::fromBase64Encoding(block, QByteArray::AbortOnBase64DecodingErrors);
    if (kind == "bytes")
        return decoded ? QVariant(*decoded) : QVariant::fromValue(Unreadable{});
    if (kind == "picture") {
        const QImage image = decoded ? QImage::fromData(*decoded) : QImage();
        if (image.isNull())
            return QVariant::fromValue(Unreadable{});
        return QVariant::fromValue(PictureObject::fromImage(image.convertToFormat(QImage::Format_RGB32)));
    }
    return QVariant::fromValue(Unreadable{});
}

} // namespace

StoredFont StoredFont::of(const FontObject& font)
{
    // The values are matched to the fields of StoredFont by position, so this list has to keep the
    // order of the struct. A new field also needs a place in applyTo, textOf and fontFrom.
    return {font.name(), font.size(), font.weight(), font.italic(), font.underline(), font.strikethrough(),
            font.charset()};
}

void StoredFont::applyTo(FontObject& font) const
{
    font.setName(name);
    font.setSize(size);
    font.setWeight(weight);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikethrough(strikethrough);
    font.setCharset(charset);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // The bag keeps no trace of a value left out here, so the reader has to pass the same default
    // to ReadProperty to get it back.
    if (sameValue(value, defaultValue))
        return;
    m_entries.append({name, value});
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    for (const auto& [entryName, value] : m_entries) {
        // A broken value gives an invalid QVariant instead of the default, so the caller can see
        // that something was stored.
        if (entryName == name)
            return value.metaType() == QMetaType::fromType<Unreadable>() ? QVariant() : value;
    }
    return defaultValue;
}

QStringList PropertyBag::names() const
{
    QStringList list;
    for (const auto& entry : m_entries)
        list.append(entry.first);
    return list;
}

QByteArray PropertyBag::Contents() const
{
    QByteArray text;
    for (const auto& [name, value] : m_entries)
        text += textOf(name, value);
    return text;
}

void PropertyBag::setContents(const QByteArray& text)
{
    // The new text replaces the old entries; nothing is merged.
    m_entries.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // The indent is tested on the untrimmed line. Block lines are normally consumed below with
        // their property, so this skips indented lines that follow a blank line, a comment or a
        // line that is no property.
        if (line.isEmpty() || line.startsWith('#') || lines[i].startsWith(' '))
            continue;
        // The first equals sign ends the name, so the value may contain more of them: Name = str
        // "a=b" gives the name Name, the kind str and the rest "a=b". A line without the sign, or
        // with nothing before it, is skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QString name = QString::fromUtf8(line.left(equals).trimmed());
        const QByteArray value = line.mid(equals + 1).trimmed();
        const qsizetype space = value.indexOf(' ');
        const QByteArray kind = space < 0 ? value : value.left(space);
        const QByteArray rest = space < 0 ? QByteArray() : value.mid(space + 1).trimmed();
        QByteArray block;
        // Moves the outer index past the block. This is done for each kind, known or not, so the
        // lines of an unknown kind's block are not taken for properties.
        while (i + 1 < lines.size() && lines[i + 1].startsWith(' '))
            block += lines[++i].trimmed();
        m_entries.append({name, valueFrom(kind, rest, block)});
    }
}

bool PropertyBag::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setContents(file.readAll());
    return true;
}

bool PropertyBag::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the existing file as it was.
    file.write(Contents());
    return file.commit();
}

} // namespace velmora
