#pragma once

#include <QString>

namespace velmora::mail {

// The bytes of a message as the transport uploads them, in order.
class MessageSource {
public:
    virtual ~MessageSource() = default;

    // Up to `size` bytes into `buffer`: the count, 0 at the end, or -1 when the message could
    // not be produced (the transfer must then be abandoned, not ended as if complete).
    virtual qint64 read(char* buffer, qint64 size) = 0;

    // Why the message could not be produced, once read() has returned -1.
    virtual QString failure() const = 0;

    // The exact number of bytes that read() delivers, known before the first of them.
    virtual qint64 size() const = 0;
};

} // namespace velmora::mail
