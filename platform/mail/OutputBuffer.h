#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::mail {

// Buffered writing to a file descriptor (a pipe or a file), so that the many small pieces of
// a message go out in large writes. Without a descriptor (-1) it only counts what it is given,
// so that the size of a message is known from the same code that writes it.
class OutputBuffer {
public:
    explicit OutputBuffer(int fd);

    bool counting() const { return fd_ < 0; }
    // Bytes written or counted so far.
    std::uint64_t total() const { return total_; }
    // Counts `size` bytes that a counting buffer is not given (a file's encoded content).
    void count(std::uint64_t size) { total_ += size; }

    bool write(const char* data, std::size_t size);
    bool write(const char* text);

    // Room for at least `size` bytes, written in place and then committed.
    char* reserve(std::size_t size);
    void commit(std::size_t size)
    {
        used_ += size;
        total_ += size;
    }

    // False when a write failed; errno tells why.
    bool flush();
    bool failed() const { return failed_; }

private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t total_ = 0;
    bool failed_ = false;
};

} // namespace velmora::mail
