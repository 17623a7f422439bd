/*
 * Finds the background and the picture sources of a body with Gumbo, and splices other values into
 * the same bytes. Parsed reads the markup once and keeps pointers to Gumbo's attributes, which in
 * turn point into the UTF-8 text, so all of them must live together. references() reads the values
 * through those pointers, and withReferences() uses their places in the text. Neither changes the
 * parse, so the numbers of the pictures hold from one call to the next.
 */
#include "platform/mail/BodyMarkup.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace velmora::mail {

namespace {

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

std::string quotedAttributeValue(const QString& value)
{
    QString escaped = value;
    // The ampersand goes first: in the other order, the one that a quote's entity brings in would
    // be escaped a second time.
    escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'"', QStringLiteral("&quot;"));
    return '"' + escaped.toUtf8().toStdString() + '"';
}

// A missing attribute gives an empty string, so a picture without a source still takes its number
// in the list.
QString valueOf(const GumboAttribute* attribute)
{
    return attribute ? QString::fromUtf8(attribute->value) : QString();
}

} // namespace

// One parse of the markup, with the attributes that name what the body refers to.
class BodyMarkup::Parsed {
public:
    explicit Parsed(const QString& markup)
        : m_bytes(markup.toUtf8().toStdString())
        , m_output(gumbo_parse_with_options(&kGumboDefaultOptions, m_bytes.data(), m_bytes.size()))
    {
        struct Picture {
            unsigned offset;
            const GumboAttribute* source;
        };
        std::vector<Picture> pictures;
        // A stack of its own keeps deep nesting off the call stack. It takes children last to
        // first, so pictures are met out of order and need the sort below.
        std::vector<const GumboNode*> pending{m_output->root};
        while (!pending.empty()) {
            const GumboNode* node = pending.back();
            pending.pop_back();
            // Only these two node types hold an element in the node's union; text and comments
            // must be left before it is read.
            if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
                continue;
            const GumboElement& element = node->v.element;
            const bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
            // A template's content is not part of the document.
            if (html && element.tag == GUMBO_TAG_TEMPLATE)
                continue;
            if (html && element.tag == GUMBO_TAG_IMG)
                pictures.push_back({element.start_pos.offset, gumbo_get_attribute(&element.attributes, "src")});
            // The flag is set even when the attribute is missing, so a BODY met later cannot
            // supply a background.
            if (html && element.tag == GUMBO_TAG_BODY && !m_bodySeen) {
                m_bodySeen = true;
                m_background = gumbo_get_attribute(&element.attributes, "background");
            }
            for (unsigned i = 0; i < element.children.length; ++i)
                pending.push_back(static_cast<const GumboNode*>(element.children.data[i]));
        }
        // In the order they are written, which is the document's order even where the parser
        // would move an element elsewhere on reading it again.
        std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.offset < b.offset; });
        for (const Picture& picture : pictures)
            m_pictures.push_back(picture.source);
    }

    const GumboAttribute* background() const { return m_background; }
    const std::vector<const GumboAttribute*>& pictures() const { return m_pictures; }
    const std::string& bytes() const { return m_bytes; }

private:
    // Must stay declared before m_output: members are built in this order, and the parse reads
    // these bytes and points into them.
    std::string m_bytes;
    std::unique_ptr<GumboOutput, OutputDeleter> m_output;
    bool m_bodySeen = false;
    // Null when there is no BODY as well as when it has no background; owned by m_output, like the
    // pictures' attributes.
    const GumboAttribute* m_background = nullptr;
    std::vector<const GumboAttribute*> m_pictures;
};

BodyMarkup::BodyMarkup(const QString& markup)
    : m_parsed(std::make_unique<Parsed>(markup))
{
}

// Stands here, where Parsed is complete, because unique_ptr must know the whole type to delete it.
BodyMarkup::~BodyMarkup() = default;

BodyReferences BodyMarkup::references() const
{
    BodyReferences references;
    references.background = valueOf(m_parsed->background());
    for (const GumboAttribute* source : m_parsed->pictures())
        references.pictures.append(valueOf(source));
    return references;
}

QString BodyMarkup::withReferences(const std::optional<QString>& background, const QMap<int, QString>& pictureSources) const
{
    const Parsed& parsed = *m_parsed;
    // Offset and length count bytes of the UTF-8 text, not QString characters. They cover the
    // quotes around the old value too, which is why the new text brings its own.
    struct Replacement {
        size_t offset;
        size_t length;
        std::string text;
    };
    std::vector<Replacement> replacements;
    const auto replace = [&](const GumboAttribute* attribute, const QString& value) {
        // Only values written in the markup are replaced; the engine writes every one it keeps.
        if (attribute && attribute->original_value.length > 0)
            replacements.push_back({size_t(attribute->original_value.data - parsed.bytes().data()),
                                    attribute->original_value.length, quotedAttributeValue(value)});
    };
    if (background)
        replace(parsed.background(), *background);
    // Numbers beyond the list are passed over, and so is a picture without a source, which has no
    // value to replace.
    for (auto it = pictureSources.begin(); it != pictureSources.end(); ++it)
        if (it.key() >= 0 && size_t(it.key()) < parsed.pictures().size())
            replace(parsed.pictures()[size_t(it.key())], it.value());
    // The splice below only moves forward, so the background must take its place among the
    // pictures by offset.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.offset < b.offset; });
    std::string out;
    size_t done = 0;
    for (const Replacement& r : replacements) {
        // Copies what lies between two values: with a first value at offset 10 and 7 bytes long,
        // bytes 0 to 9 go out, then the new text, and done becomes 17.
        out.append(parsed.bytes(), done, r.offset - done);
        out.append(r.text);
        done = r.offset + r.length;
    }
    out.append(parsed.bytes(), done);
    return QString::fromStdString(out);
}

BodyReferences bodyReferences(const QString& markup)
{
    return BodyMarkup(markup).references();
}

} // namespace velmora::mail
