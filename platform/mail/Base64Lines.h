#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::mail {

// Base64 in lines of 76 characters ending in CR LF: 57 bytes make one whole line.
constexpr std::size_t kBase64LineBytes = 57;
constexpr std::size_t kBase64LineCharacters = 78;

// The number of characters that `bytes` bytes take as such lines.
std::uint64_t base64LinesSize(std::uint64_t bytes);

// Encodes `size` bytes into `out` (room for base64LinesSize(size) characters): whole lines, and a
// last shorter one where `size` is not a multiple of 57. Returns the characters written.
std::size_t encodeBase64Lines(const unsigned char* in, std::size_t size, char* out);

} // namespace velmora::mail
