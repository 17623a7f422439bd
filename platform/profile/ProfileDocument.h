#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One initialisation file held as its bytes (Windows-1252, no conversion). Reading finds a
// key the way the Windows profile functions do; writing changes only the one line it must, so
// comments, other sections and their line endings stay exactly as they were.
//
// Lines end in LF, optionally preceded by one CR that belongs to the ending; written lines end
// in CR LF. "[name]" opens a section; "name=value" is a key; lines starting with ";" are
// comments. Section and key names match regardless of case. Blanks (space, tab) around names
// and values are dropped on read, and so is one matching pair of quotes around a value. The
// first matching key of the first section that holds it wins.
//
// Plain C++ without Qt, so that the fuzzer can build it on its own.
class ProfileDocument {
public:
    struct Name {
        std::string_view section;
        std::string_view key;
    };

    explicit ProfileDocument(std::string bytes = {});

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The values of several keys, of any sections, in one pass over the file.
    std::vector<std::optional<std::string>> values(std::span<const Name> names) const;

    // Replaces the value in place, else adds the key after the last key of the section, else
    // adds the section at the end of the file. A value that reading would change (blanks at
    // its ends, or a pair of quotes around it) is written inside double quotes, which reading
    // removes again, so the value read back is the value written.
    // Callers check canHoldName and canHoldValue first.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    const std::string& bytes() const { return m_bytes; }

    // A section or key name that reads back as itself: not blank, no line break, no zero byte,
    // no "]" in a section name, no "=" in a key name, a key not starting with "[" or ";".
    static bool canHoldName(std::string_view section, std::string_view key);
    // A line-based file cannot keep a line feed (or a zero byte) inside a value.
    static bool canHoldValue(std::string_view value);

private:
    std::string m_bytes;
};

} // namespace velmora
