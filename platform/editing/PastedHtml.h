#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Markup that arrives on the clipboard or in a drop, made fit for the message: whatever points
// at a local file would send that file, or show it, so it goes. Parsed as a browser parses it
// (HTML5), the body's content is written back with:
// - no frame, iframe, object, embed, applet, script, style, link, meta, base, template, SVG or
//   MathML element (with their content), no comment;
// - no event-handler attribute, and no attribute whose value holds a "file:" URL;
// - URL attributes (src, href, background, srcset, ...) only with a web, mail or "cid:" address
//   ("data:image/" for a picture's source; "#" for a link within the message): "file:" URLs,
//   bare paths and relative references are dropped, but for a picture whose source is exactly
//   one of ownPictures (pictures the user already put into the document, copied back);
// - style declarations that name a resource (url(), image-set(), ...) kept only when it is a web
//   address, and none with a CSS escape or "file:";
// - every text and attribute value escaped, so that what is written parses back as the same
//   elements.
// Input is UTF-8 (invalid bytes become U+FFFD); so is the result. Plain C++ over gumbo, so
// that the fuzzer can build it on its own.
std::string cleanPastedHtml(std::string_view html, const std::vector<std::string>& ownPictures = {});

} // namespace velmora
