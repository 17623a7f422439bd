#pragma once

#include <cstddef>
#include <vector>

namespace velmora::mail {

// Buffered writing to a file descriptor (a pipe or a file), so that the many small pieces of
// a message go out in large writes.
class OutputBuffer {
public:
    explicit OutputBuffer(int fd);

    bool write(const char* data, std::size_t size);
    bool write(const char* text);

    // Room for at least `size` bytes, written in place and then committed.
    char* reserve(std::size_t size);
    void commit(std::size_t size) { used_ += size; }

    // False when a write failed; errno tells why.
    bool flush();
    bool failed() const { return failed_; }

private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

} // namespace velmora::mail
