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
    // `writer` writes the whole message into the descriptor it is given and returns why it
    // could not, empty when it could; `size` is the exact number of bytes it writes.
    using Writer = std::function<QString(int fileDescriptor)>;

    MessagePipe(Writer writer, qint64 size);
    ~MessagePipe() override;

    MessagePipe(const MessagePipe&) = delete;
    MessagePipe& operator=(const MessagePipe&) = delete;

    qint64 read(char* buffer, qint64 size) override;
    QString failure() const override;
    qint64 size() const override { return size_; }

private:
    void write(const Writer& writer);

    int readEnd_ = -1;
    int writeEnd_ = -1;
    qint64 size_;
    std::atomic<bool> writerFailed_{false};
    QString writerFailure_; // set before writerFailed_
    int readError_ = 0;
    std::thread writer_;
};

} // namespace velmora::mail
