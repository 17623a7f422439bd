#include "platform/editing/PastedHtml.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <vector>

namespace velmora {

namespace {

// Past this depth elements are left out and only their content is kept, so that neither this
// walk nor the engine meets an unbounded nesting.
constexpr size_t kMaxDepth = 200;

bool isOneOf(GumboTag tag, std::initializer_list<GumboTag> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Names the parser does not know, of elements that show or fetch other content all the same.
bool isDroppedUnknownName(std::string_view name)
{
    return name == "portal" || name == "fencedframe";
}

// Elements that go with everything inside them: they show or send other files, run code, or
// change how the rest of the document is read. What the parser made of an isindex (a form, a
// prompt and a field) goes with it.
bool isDropped(const GumboNode& node)
{
    const GumboElement& element = node.v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML || (node.parse_flags & GUMBO_INSERTION_FROM_ISINDEX))
        return true;
    return isOneOf(element.tag, {GUMBO_TAG_IFRAME, GUMBO_TAG_FRAME, GUMBO_TAG_FRAMESET, GUMBO_TAG_OBJECT,
                                 GUMBO_TAG_EMBED, GUMBO_TAG_APPLET, GUMBO_TAG_PARAM, GUMBO_TAG_SCRIPT,
                                 GUMBO_TAG_NOSCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_LINK, GUMBO_TAG_META,
                                 GUMBO_TAG_BASE, GUMBO_TAG_TEMPLATE, GUMBO_TAG_HEAD, GUMBO_TAG_TITLE,
                                 GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES, GUMBO_TAG_XMP, GUMBO_TAG_PLAINTEXT,
                                 GUMBO_TAG_SVG, GUMBO_TAG_MATH, GUMBO_TAG_TEXTAREA, GUMBO_TAG_SELECT,
                                 GUMBO_TAG_KEYGEN, GUMBO_TAG_ISINDEX});
}

// Elements whose content is kept without them.
bool isUnwrapped(const GumboElement& element)
{
    return isOneOf(element.tag, {GUMBO_TAG_HTML, GUMBO_TAG_BODY, GUMBO_TAG_FORM});
}

bool isVoid(GumboTag tag)
{
    return isOneOf(tag, {GUMBO_TAG_AREA, GUMBO_TAG_BR, GUMBO_TAG_COL, GUMBO_TAG_HR, GUMBO_TAG_IMG, GUMBO_TAG_INPUT,
                         GUMBO_TAG_WBR, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK, GUMBO_TAG_BGSOUND, GUMBO_TAG_SPACER,
                         GUMBO_TAG_BASEFONT});
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The name an element is written with; empty when it has none that can be written back.
std::string tagName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    const std::string name = lower(std::string_view(original.data ? original.data : "", original.length));
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front())))
        return {};
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return {};
    }
    // The parser's end of a name and ours can differ (a vertical tab ends neither for the engine):
    // a name that reads back as a known element would become that element, a frame or an svg.
    if (gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size())) != GUMBO_TAG_UNKNOWN)
        return {};
    return name;
}

bool isUrlAttribute(std::string_view name)
{
    static constexpr std::array<std::string_view, 20> names = {
        "src", "href", "background", "srcset", "lowsrc", "dynsrc", "poster", "action", "formaction", "data",
        "codebase", "cite", "longdesc", "usemap", "profile", "manifest", "icon", "archive", "classid",
        "imagesrcset"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Attributes that only make the reader's program call out when the message is read or clicked.
bool isDroppedAttribute(std::string_view name)
{
    return name == "ping" || name == "attributionsrc" || startsWith(name, "on");
}

bool isWritableAttributeName(std::string_view name)
{
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// A URL as the engine reads it: tabs and line breaks inside are ignored, and blanks and control
// characters around it.
std::string normalisedUrl(std::string_view value)
{
    std::string url;
    for (char c : value) {
        if (c != '\t' && c != '\n' && c != '\r')
            url.push_back(c);
    }
    const auto outer = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!url.empty() && outer(url.back()))
        url.pop_back();
    const auto first = std::find_if_not(url.begin(), url.end(), outer);
    url.erase(url.begin(), first);
    return url;
}

// The scheme in lower case, or empty for a reference without one (a path).
std::string schemeOf(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url.front())))
        return {};
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return lower(url.substr(0, colon));
}

bool isWebAddress(std::string_view url)
{
    const std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https";
}

bool isAllowedUrl(std::string_view url, bool picture)
{
    if (!picture && startsWith(url, "#"))
        return true;
    const std::string scheme = schemeOf(url);
    if (scheme == "http" || scheme == "https" || scheme == "cid")
        return true;
    if (picture)
        return scheme == "data" && startsWith(lower(url.substr(0, 11)), "data:image/");
    return scheme == "mailto" || scheme == "ftp";
}

// Every candidate of a srcset must be a web address, and nothing in it may name a local file
// (not even where the engine would take it for a descriptor), or the attribute goes; so does one
// with no candidate at all, which would only be read as a path by readers less strict than the
// engine.
bool isAllowedSrcset(std::string_view value)
{
    const std::string whole = lower(normalisedUrl(value));
    if (whole.find("file:") != std::string::npos || whole.find('\\') != std::string::npos)
        return false;
    bool anyCandidate = false;
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos)
            comma = value.size();
        const std::string candidate = normalisedUrl(value.substr(start, comma - start));
        const std::string url = candidate.substr(0, candidate.find(' '));
        if (!url.empty() && !isWebAddress(url))
            return false;
        anyCandidate = anyCandidate || !url.empty();
        start = comma + 1;
    }
    return anyCandidate;
}

// A declaration that names a resource keeps only web addresses; escapes could hide anything.
bool isAllowedDeclaration(std::string_view declaration)
{
    const std::string text = lower(declaration);
    if (text.find('\\') != std::string::npos || text.find("file:") != std::string::npos
        || text.find("expression") != std::string::npos)
        return false;
    for (size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
        size_t nameStart = open;
        while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(text[nameStart - 1])) || text[nameStart - 1] == '-'))
            --nameStart;
        const std::string_view function = std::string_view(text).substr(nameStart, open - nameStart);
        if (function != "url" && function.find("image") == std::string_view::npos && function != "src"
            && function != "element" && function.find("cross-fade") == std::string_view::npos)
            continue;
        size_t argument = open + 1;
        while (argument < text.size() && (std::isspace(static_cast<unsigned char>(text[argument])) || text[argument] == '"'
                                          || text[argument] == '\''))
            ++argument;
        if (!isWebAddress(std::string_view(text).substr(argument)))
            return false;
    }
    return true;
}

std::string cleanStyle(std::string_view style)
{
    std::string kept;
    size_t start = 0;
    while (start <= style.size()) {
        size_t semicolon = style.find(';', start);
        if (semicolon == std::string_view::npos)
            semicolon = style.size();
        const std::string_view declaration = style.substr(start, semicolon - start);
        if (declaration.find_first_not_of(" \t\n\r\f") != std::string_view::npos && isAllowedDeclaration(declaration)) {
            if (!kept.empty())
                kept += ';';
            kept += declaration;
        }
        start = semicolon + 1;
    }
    return kept;
}

void appendEscaped(std::string& out, std::string_view text, bool attribute)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\0': break;
        default:
            // U+00A0 stays visible as what it is.
            if (static_cast<unsigned char>(c) == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
                out += "&nbsp;";
                ++i;
            } else {
                out.push_back(c);
            }
        }
    }
}

void appendAttributes(std::string& out, const GumboElement& element, const IsOwnPicture& isOwnPicture)
{
    // The page's background picture is a picture like those of the body.
    const bool picture = element.tag == GUMBO_TAG_IMG || element.tag == GUMBO_TAG_BODY;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        if (attribute->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE)
            continue;
        const std::string name = lower(attribute->name);
        if (!isWritableAttributeName(name) || isDroppedAttribute(name))
            continue;
        std::string value = attribute->value;
        const bool pictureSource = picture && name == (element.tag == GUMBO_TAG_BODY ? "background" : "src");
        const bool own = pictureSource && isOwnPicture && isOwnPicture(normalisedUrl(value));
        // Whatever attribute names a local file (a lazy loader's "data-src", say) goes too.
        if (!own && lower(normalisedUrl(value)).find("file:") != std::string::npos)
            continue;
        if (name == "srcset" || name == "imagesrcset") {
            if (!isAllowedSrcset(value))
                continue;
        } else if (isUrlAttribute(name)) {
            value = normalisedUrl(value);
            if (!own && !isAllowedUrl(value, pictureSource))
                continue;
        } else if (name == "style") {
            value = cleanStyle(value);
            if (value.empty())
                continue;
        }
        out += ' ';
        out += name;
        out += "=\"";
        appendEscaped(out, value, true);
        out += '"';
    }
}

// One step of the walk: a node to write, or the end tag of an element whose content is written.
struct Step {
    const GumboNode* node;
    std::string endTag; // set for the closing step
    size_t depth;
};

void pushChildren(std::vector<Step>& steps, const GumboVector& children, size_t depth)
{
    for (unsigned i = children.length; i > 0; --i)
        steps.push_back({static_cast<const GumboNode*>(children.data[i - 1]), {}, depth});
}

bool firstTextStartsWithLineFeed(const GumboElement& element)
{
    if (element.children.length == 0)
        return false;
    const auto* first = static_cast<const GumboNode*>(element.children.data[0]);
    return (first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) && first->v.text.text[0] == '\n';
}

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

} // namespace

// A quick look at the markup before it is parsed: its size, its elements, and the parser's work,
// which for each tag grows with the number of elements open around it. Elements whose end tag may be left
// out close themselves and add no depth; comments and the text of scripts and styles are passed
// over.
bool isWithinPasteBounds(std::string_view html)
{
    if (html.size() > kMaxPastedBytes)
        return false;
    static constexpr std::string_view selfClosing[] = {
        "p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup", "rb", "rt", "rp", "rtc", "thead", "tbody",
        "tfoot", "colgroup", "caption", "html", "head", "body", "area", "br", "col", "hr", "img", "input", "wbr",
        "source", "track", "bgsound", "spacer", "basefont", "embed", "keygen", "link", "meta", "param", "base",
        "frame", "image", "isindex", "menuitem"};
    size_t work = 0;
    size_t elements = 0;
    size_t depth = 0;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        ++at;
        if (html.substr(at, 3) == "!--") {
            at = html.find("-->", at);
            if (at == std::string_view::npos)
                break;
            continue;
        }
        const bool closing = at < html.size() && html[at] == '/';
        if (closing)
            ++at;
        size_t end = at;
        while (end < html.size() && (std::isalnum(static_cast<unsigned char>(html[end])) || html[end] == '-'))
            ++end;
        if (end == at)
            continue;
        const std::string name = lower(html.substr(at, end - at));
        at = end;
        work += depth + 1;
        if (work > kMaxPastedParseWork || (!closing && ++elements > kMaxPastedElements))
            return false;
        if (std::find(std::begin(selfClosing), std::end(selfClosing), name) != std::end(selfClosing))
            continue;
        if (closing) {
            depth -= depth > 0 ? 1 : 0;
            continue;
        }
        ++depth;
        if (name == "script" || name == "style" || name == "textarea" || name == "xmp" || name == "title") {
            const std::string end = "</" + name;
            const auto close = std::search(html.begin() + at, html.end(), end.begin(), end.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            });
            if (close == html.end())
                break;
            at = static_cast<size_t>(close - html.begin());
        }
    }
    return true;
}

namespace {

std::string attributeValue(const GumboElement& element, const char* name)
{
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? attribute->value : std::string();
}

std::string textOf(const GumboElement& element)
{
    std::string text;
    for (unsigned i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            text += child->v.text.text;
    }
    return text;
}

// A document's head keeps only what says its language and character set and style sheets that
// name no resource but a web address and import nothing; the rest goes.
void appendHead(std::string& out, const GumboElement& head)
{
    out += "<head>";
    for (unsigned i = 0; i < head.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(head.children.data[i]);
        if (child->type == GUMBO_NODE_WHITESPACE) {
            out += child->v.text.text;
            continue;
        }
        if (child->type != GUMBO_NODE_ELEMENT)
            continue;
        const GumboElement& element = child->v.element;
        if (element.tag == GUMBO_TAG_META) {
            const std::string equiv = attributeValue(element, "http-equiv");
            if (lower(equiv) != "content-language" && lower(equiv) != "content-type")
                continue;
            out += "<meta http-equiv=\"";
            appendEscaped(out, equiv, true);
            out += "\" content=\"";
            appendEscaped(out, attributeValue(element, "content"), true);
            out += "\">";
        } else if (element.tag == GUMBO_TAG_STYLE) {
            const std::string sheet = textOf(element);
            const std::string lowered = lower(sheet);
            if (lowered.find("@import") != std::string::npos || lowered.find("</") != std::string::npos
                || !isAllowedDeclaration(sheet))
                continue;
            out += "<style>" + sheet + "</style>";
        }
    }
    out += "</head>";
}

std::string cleanMarkup(std::string_view html, const IsOwnPicture& isOwnPicture, bool wholeDocument)
{
    if (!isWithinPasteBounds(html))
        return {};
    const std::unique_ptr<GumboOutput, OutputDeleter> parsed(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    std::string out;
    std::vector<Step> steps;
    steps.push_back({parsed->root, {}, 0});
    while (!steps.empty()) {
        Step step = std::move(steps.back());
        steps.pop_back();
        if (!step.endTag.empty()) {
            out += "</" + step.endTag + '>';
            continue;
        }
        const GumboNode* node = step.node;
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
            appendEscaped(out, node->v.text.text, false);
            break;
        case GUMBO_NODE_ELEMENT: {
            const GumboElement& element = node->v.element;
            if (isDropped(*node) && !(wholeDocument && element.tag == GUMBO_TAG_HEAD))
                break;
            const std::string name = tagName(element);
            if (isDroppedUnknownName(name))
                break;
            if (wholeDocument && element.tag == GUMBO_TAG_HEAD) {
                appendHead(out, element);
                break;
            }
            const bool kept = wholeDocument && (element.tag == GUMBO_TAG_BODY || element.tag == GUMBO_TAG_HTML);
            if (name.empty() || (isUnwrapped(element) && !kept) || step.depth >= kMaxDepth) {
                pushChildren(steps, element.children, step.depth);
                break;
            }
            out += '<' + name;
            if (element.tag != GUMBO_TAG_HTML)
                appendAttributes(out, element, isOwnPicture);
            out += '>';
            if (isVoid(element.tag))
                break;
            // The parser drops a line feed right after these start tags; one is written for it.
            if (isOneOf(element.tag, {GUMBO_TAG_PRE, GUMBO_TAG_LISTING}) && firstTextStartsWithLineFeed(element))
                out += '\n';
            steps.push_back({nullptr, name, step.depth});
            pushChildren(steps, element.children, step.depth + 1);
            break;
        }
        default:
            // The document itself is walked through; comments, CDATA and templates go.
            if (node->type == GUMBO_NODE_DOCUMENT)
                pushChildren(steps, node->v.document.children, step.depth);
            break;
        }
    }
    return out;
}

} // namespace

std::string cleanPastedHtml(std::string_view html, const IsOwnPicture& isOwnPicture)
{
    return cleanMarkup(html, isOwnPicture, false);
}

std::string cleanDocumentHtml(std::string_view html, const IsOwnPicture& isOwnPicture)
{
    return cleanMarkup(html, isOwnPicture, true);
}

} // namespace velmora
