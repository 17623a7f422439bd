#include "platform/mail/TextCharset.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace velmora::mail {

QByteArray textCharset(int fileDescriptor)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    bool beyondAscii = false;
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fileDescriptor, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        const QByteArrayView chunk(buffer.constData(), got);
        beyondAscii = beyondAscii || std::any_of(chunk.begin(), chunk.end(), [](char c) { return c & 0x80; });
        // The decoder keeps a character split between two chunks for the next one.
        const QString decoded = utf8.decode(chunk);
        if (utf8.hasError())
            return {};
        offset += got;
    }
    // A character cut short by the end of the file is an error once anything follows it.
    const QString end = utf8.decode(QByteArrayView("\n"));
    if (utf8.hasError())
        return {};
    return beyondAscii ? QByteArrayLiteral("utf-8") : QByteArray();
}

} // namespace velmora::mail
