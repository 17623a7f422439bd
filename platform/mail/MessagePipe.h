#pragma once

#include "platform/mail/GObjectPtr.h"
#include "platform/mail/MessageSource.h"

#include <QString>
#include <atomic>
#include <thread>

typedef struct _GMimeObject GMimeObject;

namespace velmora::mail {

// Serialises a MIME message on a writer thread into a pipe, CR LF line ends, while the reader
// takes it from the other end: the message is never held whole in memory, and attachments are
// read from disk as they are encoded.
class MessagePipe : public MessageSource {
public:
    explicit MessagePipe(GObjectPtr<GMimeObject> message);
    ~MessagePipe() override;

    MessagePipe(const MessagePipe&) = delete;
    MessagePipe& operator=(const MessagePipe&) = delete;

    qint64 read(char* buffer, qint64 size) override;
    QString failure() const override;

private:
    void write(GObjectPtr<GMimeObject> message);

    int readEnd_ = -1;
    int writeEnd_ = -1;
    std::atomic<bool> writerFailed_{false};
    std::atomic<int> writerError_{0};
    std::thread writer_;
};

} // namespace velmora::mail
