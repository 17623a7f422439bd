/*
 * Setters store through change(), which ignores an equal value and otherwise announces the
 * property, so repeating a setting emits nothing.
 */
#include "platform/controls/FontObject.h"

#include "platform/core/Rounding.h"

namespace velmora {

FontObject::FontObject(QObject* parent) : QObject(parent) {}

template <class T>
void FontObject::change(T& field, const T& value, const char* property)
{
    if (field == value)
        return;
    // Stored before the signal, so slots read the new value.
    field = value;
    Q_EMIT fontChanged(QLatin1String(property));
}

void FontObject::setName(const QString& name)
{
    change(m_name, name, "Name");
}

void FontObject::setSize(double points)
{
    // 8.25 points become 82500; whole numbers make the comparison in change() exact.
    change(m_size, roundHalfEven(points * 10000.0), "Size");
}

void FontObject::setBold(bool bold)
{
    // Announced as "Bold" only, although weight() changes too.
    change(m_weight, bold ? 700 : 400, "Bold");
}

void FontObject::setItalic(bool italic)
{
    change(m_italic, italic, "Italic");
}

void FontObject::setUnderline(bool underline)
{
    change(m_underline, underline, "Underline");
}

void FontObject::setStrikethrough(bool strikethrough)
{
    change(m_strikethrough, strikethrough, "Strikethrough");
}

void FontObject::setWeight(int weight)
{
    change(m_weight, weight, "Weight");
}

void FontObject::setCharset(int charset)
{
    change(m_charset, charset, "Charset");
}

// Each differing property is announced on its own, so a slot may see a partly copied font. Size is
// copied in stored units, without rounding again.
void FontObject::assign(const FontObject& other)
{
    setName(other.m_name);
    change(m_size, other.m_size, "Size");
    setWeight(other.m_weight);
    setItalic(other.m_italic);
    setUnderline(other.m_underline);
    setStrikethrough(other.m_strikethrough);
    setCharset(other.m_charset);
}

} // namespace velmora
