// Feeds arbitrary bytes to the profile reader as a settings file, then checks that storing a
// value reads it back and leaves every other value as it was.
#include "platform/profile/ProfileDocument.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Name = std::pair<std::string_view, std::string_view>;

constexpr std::array<Name, 6> kNames = {{
    {"datos", "password"},
    {"datos", "servicio Mail"},
    {"DATOS", "Servidor"},
    {"datos", "aut"},
    {"velmora", "clave"},
    {"otra", "x"},
}};

// "DATOS"/"Servidor" and "datos"/"servidor" name the same key.
bool sameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const velmora::ProfileDocument document(bytes);
    std::array<std::optional<std::string>, kNames.size()> before;
    for (size_t i = 0; i < kNames.size(); ++i)
        before[i] = document.value(kNames[i].first, kNames[i].second);

    // The value to store: the input's first bytes that a line can hold; which name: its last byte.
    std::string value;
    for (size_t i = 0; i < size && value.size() < 64; ++i) {
        if (data[i] != '\n' && data[i] != '\0')
            value.push_back(static_cast<char>(data[i]));
    }
    const size_t target = size ? data[size - 1] % kNames.size() : 0;
    check(velmora::ProfileDocument::canHoldValue(value));

    velmora::ProfileDocument changed = document;
    changed.setValue(kNames[target].first, kNames[target].second, value);
    const velmora::ProfileDocument reread(changed.bytes());
    for (size_t i = 0; i < kNames.size(); ++i) {
        const std::optional<std::string> now = reread.value(kNames[i].first, kNames[i].second);
        const bool sameKey = sameAscii(kNames[i].first, kNames[target].first)
            && sameAscii(kNames[i].second, kNames[target].second);
        check(sameKey ? now == value : now == before[i]);
    }
    return 0;
}
