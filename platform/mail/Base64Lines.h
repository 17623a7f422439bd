#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::mail {

class OutputBuffer;

// The number of characters that `bytes` bytes take as base64 lines of 76 characters ending in
// CR LF.
std::uint64_t base64LinesSize(std::uint64_t bytes);

// Writes the first `size` bytes of a file, from its start, as base64 in lines of 76 characters
// ending in CR LF, reading it piece by piece. False when reading or writing failed (errno), or
// when the file holds fewer bytes than that (errno ENODATA).
bool writeBase64Lines(int fileDescriptor, std::uint64_t size, OutputBuffer& output);
// The same for bytes in memory; false when writing failed.
bool writeBase64Lines(std::string_view bytes, OutputBuffer& output);

} // namespace velmora::mail
