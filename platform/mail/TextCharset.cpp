#include "platform/mail/TextCharset.h"

#include <QStringDecoder>

#include <algorithm>

namespace velmora::mail {

namespace {
// Whether bytes are UTF-8 whole; a character cut short at their end counts as an error.
bool isUtf8(QByteArrayView bytes)
{
    // decode() converts only once its result is taken, and each tells of its own errors only.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return false;
    const QString end = utf8.decode(QByteArrayView("\n"));
    return !utf8.hasError();
}

// How many bytes at the end start a character that goes on in the next chunk.
qsizetype unfinishedTail(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue;   // a continuation byte: look further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}
} // namespace

void TextCharset::add(QByteArrayView chunk)
{
    if (m_invalid || chunk.isEmpty())
        return;
    m_beyondAscii = m_beyondAscii || std::any_of(chunk.begin(), chunk.end(), [](char c) { return c & 0x80; });
    QByteArray bytes = m_pending + chunk.toByteArray();
    const qsizetype tail = unfinishedTail(bytes);
    m_pending = bytes.right(tail);
    bytes.chop(tail);
    m_invalid = !isUtf8(bytes);
}

QByteArray TextCharset::charset()
{
    if (m_invalid || !m_pending.isEmpty())
        return {};
    return m_beyondAscii ? QByteArrayLiteral("utf-8") : QByteArray();
}

} // namespace velmora::mail
