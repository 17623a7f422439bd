/*
 * Collects small pieces in one block and hands it to the descriptor when room runs out or flush()
 * is called. A failed write is remembered, and later writes then return false.
 */
#include "platform/mail/OutputBuffer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velmora::mail {

namespace {
constexpr std::size_t kCapacity = 256 * 1024;
}

OutputBuffer::OutputBuffer(int fd)
    : fd_(fd)
    , buffer_(fd < 0 ? 0 : kCapacity)
{
}

bool OutputBuffer::write(const char* data, std::size_t size)
{
    if (counting()) {
        total_ += size;
        return true;
    }
    while (size > 0 && !failed_) {
        // Asking for one byte flushes only a full buffer, so large data goes through in chunks:
        // 300 KiB into an empty buffer copies 256 KiB, flushes, then keeps 44 KiB.
        char* room = reserve(1);
        const std::size_t count = std::min(size, buffer_.size() - used_);
        std::memcpy(room, data, count);
        commit(count);
        data += count;
        size -= count;
    }
    return !failed_;
}

bool OutputBuffer::write(const char* text)
{
    return write(text, std::strlen(text));
}

char* OutputBuffer::reserve(std::size_t size)
{
    if (buffer_.size() - used_ < size)
        flush();
    // Growing happens only after the flush above has emptied the buffer. The returned pointer
    // holds until the next reserve().
    if (buffer_.size() < size)
        buffer_.resize(size);
    return buffer_.data() + used_;
}

bool OutputBuffer::flush()
{
    if (counting()) {
        used_ = 0;
        return true;
    }
    std::size_t done = 0;
    // A write may take only part of the data, so the loop resumes after what was taken; an
    // interrupted call is repeated.
    while (done < used_ && !failed_) {
        const ssize_t written = ::write(fd_, buffer_.data() + done, used_ - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (written < 0 && errno != EINTR)
            failed_ = true;
    }
    used_ = 0;
    return !failed_;
}

} // namespace velmora::mail
