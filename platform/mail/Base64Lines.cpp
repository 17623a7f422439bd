/*
 * Encodes bytes as Base64 in CR LF lines, with a table built at compile time that turns 12 bits
 * into two characters at once. A caller sizes the buffer with base64LinesSize, so its arithmetic
 * must match what encodeBase64Lines writes. Encoding takes the whole 57-byte lines first, then the
 * remaining groups of three, then one padded group.
 */
#include "platform/mail/Base64Lines.h"

#include <array>
#include <cstring>

namespace velmora::mail {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits, in memory order: half the lookups of one per character.
constexpr std::array<std::uint16_t, 4096> makePairs()
{
    std::array<std::uint16_t, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto first = static_cast<unsigned char>(kAlphabet[i >> 6]);
        const auto second = static_cast<unsigned char>(kAlphabet[i & 63]);
        const unsigned char bytes[2] = {first, second};
        std::uint16_t pair = 0;
        for (int b = 1; b >= 0; --b) // memory order, whatever the processor's byte order
            pair = static_cast<std::uint16_t>((pair << 8) | bytes[b]);
        pairs[i] = pair;
    }
    return pairs;
}
constexpr std::array<std::uint16_t, 4096> kPairs = makePairs();

char* encodeGroup(const unsigned char* in, char* out)
{
    const std::uint32_t bits = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    // The 24 bits split into two table indexes: "Man" is 0x4D616E, so 0x4D6 gives "TW" and 0x16E
    // gives "Fu".
    const std::uint16_t pairs[2] = {kPairs[bits >> 12], kPairs[bits & 4095]};
    std::memcpy(out, pairs, 4);
    return out + 4;
}
} // namespace

std::uint64_t base64LinesSize(std::uint64_t bytes)
{
    const std::uint64_t rest = bytes % kBase64LineBytes;
    // The rest rounds up to whole groups of 3 bytes, plus CR LF: 58 bytes give 78 + 4 + 2 = 84. No
    // bytes give 0, not an empty line.
    return bytes / kBase64LineBytes * kBase64LineCharacters + (rest == 0 ? 0 : (rest + 2) / 3 * 4 + 2);
}

std::size_t encodeBase64Lines(const unsigned char* in, std::size_t size, char* out)
{
    char* const start = out;
    while (size >= kBase64LineBytes) {
        for (std::size_t i = 0; i < kBase64LineBytes; i += 3)
            out = encodeGroup(in + i, out);
        *out++ = '\r';
        *out++ = '\n';
        in += kBase64LineBytes;
        size -= kBase64LineBytes;
    }
    // The last whole line already has its CR LF; going on would add an empty one.
    if (size == 0)
        return static_cast<std::size_t>(out - start);
    for (; size >= 3; in += 3, size -= 3)
        out = encodeGroup(in, out);
    if (size > 0) {
        // Absent bytes count as zero, and the characters that hold nothing else become '=': "M"
        // gives "TQAA", then "TQ==".
        const unsigned char tail[3] = {in[0], size > 1 ? in[1] : static_cast<unsigned char>(0), 0};
        out = encodeGroup(tail, out);
        out[-1] = '=';
        if (size == 1)
            out[-2] = '=';
    }
    *out++ = '\r';
    *out++ = '\n';
    return static_cast<std::size_t>(out - start);
}

} // namespace velmora::mail
