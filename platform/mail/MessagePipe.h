#pragma once

#include "platform/mail/MessageSource.h"

#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace velmora::mail {

// Runs the writer of a message on its own thread into a pipe while the reader takes it from the
// other end: the message is never held whole in memory, and attachments are read from disk as
// they are encoded.
class MessagePipe : public MessageSource {
public:
    // `writer` writes the whole message into the descriptor it is given; false (with errno)
    // when it could not.
    using Writer = std::function<bool(int fileDescriptor)>;

    explicit MessagePipe(Writer writer);
    ~MessagePipe() override;

    MessagePipe(const MessagePipe&) = delete;
    MessagePipe& operator=(const MessagePipe&) = delete;

    qint64 read(char* buffer, qint64 size) override;
    QString failure() const override;

private:
    void write(const Writer& writer);

    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::atomic<bool> writerFailed_{false};
    std::atomic<int> writerError_{0};
    std::thread writer_;
};

} // namespace velmora::mail
