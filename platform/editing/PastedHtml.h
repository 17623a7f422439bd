#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// Markup that arrives on the clipboard or in a drop, made fit for the message: whatever points
// at a local file would send that file, or show it, so it goes. Parsed as a browser parses it
// (HTML5), the body's content is written back with:
// - no frame, iframe, object, embed, applet, script, style, link, meta, base, template, SVG or
//   MathML element (with their content), no comment;
// - no portal or fencedframe, and nothing the parser made of an isindex;
// - no event-handler attribute, no ping or attributionsrc, and no attribute whose value holds a
//   "file:" URL;
// - URL attributes (src, href, background, srcset, ...) only with a web, mail or "cid:" address
//   ("data:image/" for a picture's source; "#" for a link within the message): "file:" URLs,
//   bare paths and relative references are dropped, but for a picture whose source isOwnPicture
//   accepts (pictures the user already put into the document, copied back);
// - style declarations that name a resource (url(), image-set(), ...) kept only when it is a web
//   address, and none with a CSS escape, "file:" or expression();
// - every text and attribute value escaped, so that what is written parses back as the same
//   elements.
// Input is UTF-8 (invalid bytes become U+FFFD); so is the result. Markup beyond the paste
// bounds gives nothing. Plain C++ over gumbo, so that the fuzzer can build it on its own.
using IsOwnPicture = std::function<bool(const std::string& source)>;
std::string cleanPastedHtml(std::string_view html, const IsOwnPicture& isOwnPicture = {});

// A whole document cleaned the same way, its BODY kept with its attributes (a background picture
// as isOwnPicture allows), its head with nothing but the metas of language and character set and
// style sheets that import nothing and name no resource but a web address.
std::string cleanDocumentHtml(std::string_view html, const IsOwnPicture& isOwnPicture = {});

// The parser's work grows with the square of the nesting and the editor's faster than the
// size: markup larger than this, or whose tags weighted by the elements open around each could
// cost the parser more than this, is not parsed at all (20,000 nested elements cost 200 million; a
// long page of ordinary mail a few million at most).
constexpr size_t kMaxPastedBytes = size_t{4} << 20;
constexpr size_t kMaxPastedParseWork = 20'000'000;
// The editor's insertion grows faster than its elements: 10,000 take it about a second, 30,000
// four; markup with more than this many start tags is not inserted.
constexpr size_t kMaxPastedElements = 20'000;
// Whether markup stays within those bounds, by a quick scan of its tags.
bool isWithinPasteBounds(std::string_view html);

} // namespace velmora
