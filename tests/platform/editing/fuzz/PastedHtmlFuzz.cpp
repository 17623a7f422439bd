// Arbitrary markup through the paste cleaning, read back as the engine would read it: no element
// that shows or sends another file, no frame, nothing that calls out when the message is read,
// and no reference to a local file may survive.
#include "platform/editing/PastedHtml.h"

#include <gumbo.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Traps instead of using assert, so the check also holds in builds with NDEBUG, and the fuzzer
// keeps the input that caused it.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// URL parsers drop tabs and line breaks, so a "file:" split by a line break still names a file and
// has to be compared joined up.
std::string lowerWithoutBreaks(const char* text)
{
    std::string result;
    for (; *text; ++text) {
        if (*text != '\t' && *text != '\n' && *text != '\r')
            result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*text))));
    }
    return result;
}

// A value that names a local file: a "file:" URL anywhere in it, or a path with no scheme.
bool namesLocalFile(const std::string& value, bool url)
{
    // Anywhere, because the address may sit inside a longer value, as in a style's url(file:...).
    if (value.find("file:") != std::string::npos)
        return true;
    // In other attributes a value without a scheme is ordinary text, such as a width.
    if (!url)
        return false;
    size_t start = value.find_first_not_of(" \f\v");
    if (start == std::string::npos || value[start] == '#')
        return false;
    const size_t colon = value.find(':', start);
    const size_t slash = value.find_first_of("/\\?#", start);
    return colon == std::string::npos || (slash != std::string::npos && slash < colon);
}

void checkNode(const GumboNode* node)
{
    // An explicit stack, since the nesting depth is up to the input and recursion could exhaust
    // the call stack. Text and comment nodes are popped without further checks.
    std::vector<const GumboNode*> pending{node};
    while (!pending.empty()) {
        const GumboNode* current = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (current->type == GUMBO_NODE_DOCUMENT) {
            children = &current->v.document.children;
        } else if (current->type == GUMBO_NODE_ELEMENT || current->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& element = current->v.element;
            const GumboTag forbidden[] = {GUMBO_TAG_IFRAME, GUMBO_TAG_FRAME, GUMBO_TAG_FRAMESET, GUMBO_TAG_OBJECT,
                                          GUMBO_TAG_EMBED, GUMBO_TAG_APPLET, GUMBO_TAG_SCRIPT, GUMBO_TAG_BASE,
                                          GUMBO_TAG_LINK, GUMBO_TAG_META, GUMBO_TAG_STYLE, GUMBO_TAG_SVG, GUMBO_TAG_MATH};
            for (GumboTag tag : forbidden)
                check(element.tag != tag);
            check(element.tag_namespace == GUMBO_NAMESPACE_HTML);
            check(!(current->parse_flags & GUMBO_INSERTION_FROM_ISINDEX));
            if (element.tag == GUMBO_TAG_UNKNOWN) {
                // Gumbo gives unknown elements no name, only their source text. The call below
                // cuts that down to the name: "<Portal a=1>" becomes "Portal".
                GumboStringPiece name = element.original_tag;
                gumbo_tag_from_original_text(&name);
                const std::string tag = lowerWithoutBreaks(std::string(name.data, name.length).c_str());
                check(tag != "portal" && tag != "fencedframe");
            }
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
                const std::string name = lowerWithoutBreaks(attribute->name);
                const bool url = name == "src" || name == "href" || name == "background" || name == "srcset"
                    || name == "poster" || name == "data" || name == "action" || name == "formaction";
                check(!namesLocalFile(lowerWithoutBreaks(attribute->value), url));
                // rfind from position 0 tests the prefix only, which covers every event handler
                // attribute without a list.
                check(name.rfind("on", 0) != 0);
                check(name != "ping" && name != "attributionsrc");
            }
            children = &element.children;
        }
        if (children) {
            for (unsigned i = 0; i < children->length; ++i)
                pending.push_back(static_cast<const GumboNode*>(children->data[i]));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string cleaned = velmora::cleanPastedHtml(std::string_view(reinterpret_cast<const char*>(data), size));
    // The parsed tree points into cleaned, which must therefore outlive it.
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, cleaned.data(), cleaned.size());
    checkNode(output->document);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return 0;
}
