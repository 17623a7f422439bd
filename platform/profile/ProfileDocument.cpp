/*
 * Reads and edits an INI text held as one byte string, without building a tree of sections. Reads
 * and writes walk the lines from the start: each line is cut out by offsets, classified, and
 * matched while a flag tells whether the current section is a wanted one. Reads return unquoted
 * copies, whereas a write splices its text into the string at those offsets. Writing relies on
 * names and values that passed the two static checks, and does not repeat them.
 */
#include "platform/profile/ProfileDocument.h"

#include <utility>

namespace velmora {

namespace {

// Offsets into the document, valid until its bytes change. For "a=1\r\n" at the beginning they are
// 0, 3 and 5.
struct Line {
    size_t start = 0;
    size_t contentEnd = 0; // before the line ending
    size_t end = 0;        // after the line ending
};

enum class LineKind { Other, Section, Key };

// The views point into the document's bytes, so what is needed from them must be copied before
// those bytes are edited.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value; // blanks trimmed, quotes still on
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// The length test keeps a lone quote from counting as both ends of a pair. The two quotes must
// also be the same character.
bool isQuoted(std::string_view text)
{
    return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

std::string_view unquote(std::string_view text)
{
    return isQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

// Windows-1252 lower case: ASCII, the accented capitals 0xC0-0xDE (not 0xD7, the multiplication
// sign) and the four capitals placed among 0x80-0x9F.
unsigned char foldCase(unsigned char c)
{
    // These lower-case letters lie 0x20 higher: 0xC9 becomes 0xE9.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Moves position past the line ending, so repeated calls walk the text. A final line feed does not
// produce an extra empty line.
bool nextLine(std::string_view bytes, size_t& position, Line& line)
{
    if (position >= bytes.size())
        return false;
    line.start = position;
    const size_t feed = bytes.find('\n', position);
    line.end = feed == std::string_view::npos ? bytes.size() : feed + 1;
    line.contentEnd = feed == std::string_view::npos ? bytes.size() : feed;
    // Takes off one CR only, so "a\r\r\n" has the content "a\r". A CR at the very end of the file,
    // with no LF after it, is taken off too.
    if (line.contentEnd > line.start && bytes[line.contentEnd - 1] == '\r')
        --line.contentEnd;
    position = line.end;
    return true;
}

ParsedLine parseLine(std::string_view content)
{
    ParsedLine parsed;
    const std::string_view text = trimBlanks(content);
    if (text.empty() || text.front() == ';')
        return parsed;
    if (text.front() == '[') {
        const size_t close = text.find(']');
        parsed.kind = LineKind::Section;
        // Text after "]" is ignored, and without a "]" the rest of the line is the name. For
        // "[ab]" close is 3, which gives a length of 2.
        parsed.name = trimBlanks(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return parsed;
    }
    // The first "=" divides the line, so "a=b=c" has the value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = trimBlanks(text.substr(0, equals));
    parsed.value = trimBlanks(text.substr(equals + 1));
    return parsed;
}

// One added pair is enough because reading removes one pair: a value that is itself "x" in quotes
// is stored with two quotes on each side and comes back with one.
bool needsQuotes(std::string_view value)
{
    return !value.empty() && (isBlank(value.front()) || isBlank(value.back()) || isQuoted(value));
}

bool hasLineBreakOrZero(std::string_view text)
{
    // The explicit length keeps the zero byte in the set; without it the literal would end there.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

ProfileDocument::ProfileDocument(std::string bytes)
    : m_bytes(std::move(bytes))
{
}

std::optional<std::string> ProfileDocument::value(std::string_view section, std::string_view key) const
{
    const Name name{section, key};
    // One name in gives one result out, so front() exists even when the key is not found.
    return std::move(values(std::span<const Name>(&name, 1)).front());
}

std::vector<std::optional<std::string>> ProfileDocument::values(std::span<const Name> names) const
{
    std::vector<Name> wanted(names.begin(), names.end());
    for (Name& name : wanted) {
        name.section = trimBlanks(name.section);
        name.key = trimBlanks(name.key);
    }
    std::vector<std::optional<std::string>> found(wanted.size());
    // Lets the walk stop as soon as every wanted name has its value.
    size_t missing = wanted.size();
    // Which of the wanted names belong to the section being read.
    std::vector<bool> inSection(wanted.size(), false);
    size_t position = 0;
    Line line;
    while (missing > 0 && nextLine(m_bytes, position, line)) {
        const ParsedLine parsed = parseLine(std::string_view(m_bytes).substr(line.start, line.contentEnd - line.start));
        if (parsed.kind == LineKind::Section) {
            // Worked out again at each header, so a section that appears twice is searched in both
            // places.
            for (size_t i = 0; i < wanted.size(); ++i)
                inSection[i] = sameName(parsed.name, wanted[i].section);
        } else if (parsed.kind == LineKind::Key) {
            // The loop goes on after a match because the same key may have been asked for more
            // than once.
            for (size_t i = 0; i < wanted.size(); ++i) {
                if (inSection[i] && !found[i] && sameName(parsed.name, wanted[i].key)) {
                    found[i] = std::string(unquote(parsed.value));
                    --missing;
                }
            }
        }
    }
    return found;
}

void ProfileDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    std::string stored = needsQuotes(value) ? '"' + std::string(value) + '"' : std::string(value);

    bool inSection = false;
    int sectionsSeen = 0;
    // The place for a new key: after the header of the section's first appearance, then after the
    // last key there. Comments and blank lines do not move it, so blank lines that close the
    // section stay below the new key.
    std::optional<Line> insertAfter;
    std::optional<Line> lastLine;
    size_t position = 0;
    Line line;
    while (nextLine(m_bytes, position, line)) {
        lastLine = line;
        const ParsedLine parsed = parseLine(std::string_view(m_bytes).substr(line.start, line.contentEnd - line.start));
        if (parsed.kind == LineKind::Section) {
            inSection = sameName(parsed.name, section);
            if (inSection && ++sectionsSeen == 1)
                insertAfter = line;
        } else if (parsed.kind == LineKind::Key && inSection) {
            // This also matches in later appearances of the section, so the line changed is the
            // one that reading would find.
            if (sameName(parsed.name, key)) {
                // Keep the file's own spelling of the name.
                const std::string replaced = std::string(parsed.name) + '=' + stored + "\r\n";
                // The parsed views and offsets no longer hold after this edit, so the function
                // returns at once.
                m_bytes.replace(line.start, line.end - line.start, replaced);
                return;
            }
            if (sectionsSeen == 1)
                insertAfter = line;
        }
    }

    std::string added = std::string(key) + '=' + stored + "\r\n";
    // The section was not found: its header goes in front of the key, and both follow the last
    // line.
    if (!insertAfter) {
        added = '[' + std::string(section) + "]\r\n" + added;
        insertAfter = lastLine;
    }
    // Still unset only when the document has no lines at all.
    if (!insertAfter) {
        m_bytes = added;
        return;
    }
    if (insertAfter->end > 0 && m_bytes[insertAfter->end - 1] == '\n') {
        m_bytes.insert(insertAfter->end, added);
    } else {
        // The file's last line had no line feed (perhaps a lone CR): end it first.
        m_bytes.replace(insertAfter->contentEnd, insertAfter->end - insertAfter->contentEnd, "\r\n" + added);
    }
}

bool ProfileDocument::canHoldName(std::string_view section, std::string_view key)
{
    const std::string_view s = trimBlanks(section);
    const std::string_view k = trimBlanks(key);
    // Each refused character would change how parseLine reads the line: "]" ends a section name,
    // "=" ends a key, and a leading "[" or ";" turns the key into a header or a comment.
    return !s.empty() && !k.empty() && !hasLineBreakOrZero(section) && !hasLineBreakOrZero(key)
        && s.find(']') == std::string_view::npos && k.find('=') == std::string_view::npos
        && k.front() != '[' && k.front() != ';';
}

// A CR is allowed, even at the end: "x\r" is stored as "x\r\r\n", and reading takes off only the
// last CR with the LF.
bool ProfileDocument::canHoldValue(std::string_view value)
{
    return value.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos;
}

} // namespace velmora
