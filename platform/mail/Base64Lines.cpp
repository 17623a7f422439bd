#include "platform/mail/Base64Lines.h"

#include "platform/mail/OutputBuffer.h"

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <vector>
#include <unistd.h>

namespace velmora::mail {

namespace {
constexpr std::size_t kBytesPerLine = 57; // 76 characters
constexpr std::size_t kLinesPerChunk = 4096;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

char* encodeGroup(const unsigned char* in, char* out)
{
    const std::uint32_t bits = (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    out[0] = kAlphabet[bits >> 18];
    out[1] = kAlphabet[(bits >> 12) & 63];
    out[2] = kAlphabet[(bits >> 6) & 63];
    out[3] = kAlphabet[bits & 63];
    return out + 4;
}

// Encodes `size` bytes into `out` as CR LF terminated lines; returns the characters written.
std::size_t encode(const unsigned char* in, std::size_t size, char* out)
{
    char* const start = out;
    while (size >= kBytesPerLine) {
        for (std::size_t i = 0; i < kBytesPerLine; i += 3)
            out = encodeGroup(in + i, out);
        *out++ = '\r';
        *out++ = '\n';
        in += kBytesPerLine;
        size -= kBytesPerLine;
    }
    if (size == 0)
        return static_cast<std::size_t>(out - start);
    for (; size >= 3; in += 3, size -= 3)
        out = encodeGroup(in, out);
    if (size > 0) {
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
} // namespace

std::uint64_t base64LinesSize(std::uint64_t bytes)
{
    const std::uint64_t rest = bytes % kBytesPerLine;
    return bytes / kBytesPerLine * 78 + (rest == 0 ? 0 : (rest + 2) / 3 * 4 + 2);
}

bool writeBase64Lines(int fileDescriptor, std::uint64_t size, OutputBuffer& output)
{
    std::vector<unsigned char> chunk(kBytesPerLine * kLinesPerChunk);
    const std::size_t encodedSize = kLinesPerChunk * 78;
    std::uint64_t offset = 0;
    while (offset < size) {
        // Fill the chunk wholly (short reads happen), so that only the last line is short.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - offset));
        std::size_t filled = 0;
        while (filled < wanted) {
            const ssize_t got = ::pread(fileDescriptor, chunk.data() + filled, wanted - filled,
                                        static_cast<off_t>(offset + filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0) {
                errno = ENODATA;
                return false;
            }
            filled += static_cast<std::size_t>(got);
        }
        offset += filled;
        output.commit(encode(chunk.data(), filled, output.reserve(encodedSize)));
        if (output.failed())
            return false;
    }
    // The file must end where it was measured: a file that grew, or that cannot be read at all
    // (a size of 0 reads nothing above), fails here instead of going out short.
    unsigned char beyond;
    ssize_t got;
    do
        got = ::pread(fileDescriptor, &beyond, 1, static_cast<off_t>(size));
    while (got < 0 && errno == EINTR);
    if (got > 0)
        errno = EFBIG;
    return got == 0;
}

bool writeBase64Lines(std::string_view bytes, OutputBuffer& output)
{
    const std::size_t chunk = kBytesPerLine * kLinesPerChunk;
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
        const std::size_t size = std::min(chunk, bytes.size() - offset);
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
        output.commit(encode(in, size, output.reserve(kLinesPerChunk * 78)));
        if (output.failed())
            return false;
    }
    return true;
}

} // namespace velmora::mail
