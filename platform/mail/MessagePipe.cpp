#include "platform/mail/MessagePipe.h"

#include "platform/mail/MailError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace velmora::mail {

namespace {
constexpr int kPipeCapacity = 1 << 20;
}

MessagePipe::MessagePipe(Writer writer, qint64 size)
    : size_(size)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw MailError(QStringLiteral("No se pudo preparar el envío del mensaje (detalle: «%1»).")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    // A larger pipe lets the writer run ahead of the network in bigger steps; refusal is harmless.
    ::fcntl(writeEnd_, F_SETPIPE_SZ, kPipeCapacity);
    writer_ = std::thread(&MessagePipe::write, this, std::move(writer));
}

MessagePipe::~MessagePipe()
{
    // Closing the reading end first stops a writer that the transport left behind.
    ::close(readEnd_);
    writer_.join();
}

void MessagePipe::write(const Writer& writer)
{
    // Writing into a pipe whose reader has gone raises SIGPIPE in this thread: keep it pending
    // (it dies with the thread) and take the EPIPE error instead.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    const QString failure = writer(writeEnd_);
    if (!failure.isEmpty()) {
        writerFailure_ = failure;
        writerFailed_ = true; // before the close, so that the reader sees it with the end of data
    }
    ::close(writeEnd_);
}

qint64 MessagePipe::read(char* buffer, qint64 size)
{
    for (;;) {
        const ssize_t count = ::read(readEnd_, buffer, static_cast<size_t>(size));
        if (count > 0)
            return count;
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            readError_ = errno;
            return -1;
        }
        return writerFailed_ ? -1 : 0;
    }
}

QString MessagePipe::failure() const
{
    if (writerFailed_)
        return writerFailure_;
    return QStringLiteral("no se pudo leer el mensaje preparado (detalle: «%1»)").arg(QString::fromLocal8Bit(std::strerror(readError_)));
}

} // namespace velmora::mail
