/*
 * Hands out a message as the reader asks for bytes, encoding files only when they are reached.
 * piece_ and offset_ hold the position: read() drains the spill first, then copies ready bytes or
 * has readFile() encode more, and nextPiece() moves on once a piece is used up. A recorded failure
 * is final, so later reads give -1 again.
 */
#include "platform/mail/MimeSource.h"

#include "platform/mail/Base64Lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora::mail {

namespace {
constexpr std::uint64_t kLinesPerRead = 4096;
} // namespace

MimeSource::MimeSource(const std::vector<MimePiece>& pieces, qint64 size)
    : pieces_(pieces)
    , size_(size)
{
}

qint64 MimeSource::read(char* buffer, qint64 size)
{
    if (!failure_.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < size) {
        // The spill goes before anything else: offset_ already counts its file bytes, so the
        // following lines would otherwise overtake it.
        if (spillGiven_ < spill_.size()) {
            const qint64 count = std::min<qint64>(size - done, spill_.size() - spillGiven_);
            std::memcpy(buffer + done, spill_.constData() + spillGiven_, static_cast<std::size_t>(count));
            spillGiven_ += count;
            done += count;
            continue;
        }
        if (piece_ == pieces_.size())
            break;
        const MimePiece& piece = pieces_[piece_];
        if (piece.file) {
            const qint64 count = readFile(*piece.file, buffer + done, size - done);
            // Bytes already copied in this call are given up too, as the reader sees only -1.
            if (count < 0)
                return -1;
            done += count;
            // Zero is not the end here: readFile() has either filled the spill or moved to the
            // next piece.
            continue;
        }
        const qint64 count = std::min<qint64>(size - done, piece.bytes.size() - static_cast<qint64>(offset_));
        std::memcpy(buffer + done, piece.bytes.constData() + offset_, static_cast<std::size_t>(count));
        offset_ += static_cast<std::uint64_t>(count);
        done += count;
        if (offset_ == static_cast<std::uint64_t>(piece.bytes.size()))
            nextPiece();
    }
    return done;
}

qint64 MimeSource::readFile(const ContentFile& file, char* out, qint64 room)
{
    const auto changedWhileSent = [&file] { return QStringLiteral("el archivo «%1» cambió mientras se enviaba").arg(file.path()); };
    // Asked once per file piece, before its first byte; nextPiece() clears the flag.
    if (!fileChecked_) {
        if (file.changed())
            return fail(QStringLiteral("el archivo «%1» cambió después de añadirlo al mensaje").arg(file.path()));
        fileChecked_ = true;
    }
    const std::uint64_t left = file.stamp().size - offset_;
    if (left == 0) {
        if (!file.endsWhereMeasured())
            return fail(changedWhileSent());
        nextPiece();
        return 0;
    }
    // Whole lines straight into the reader's buffer; with room for less than a line, one line
    // is encoded aside and handed out piece by piece.
    const std::uint64_t lines = std::min<std::uint64_t>(static_cast<std::uint64_t>(room) / kBase64LineCharacters, kLinesPerRead);
    // Room for 10 lines takes 10 lines' worth of file bytes; room for none still takes one, or
    // what is left if less. Only the file's last take can end in a partial line, so the chunks
    // join up as one run of lines.
    const std::uint64_t take = std::min<std::uint64_t>(left, std::max<std::uint64_t>(lines, 1) * kBase64LineBytes);
    input_.resize(std::max<std::size_t>(input_.size(), static_cast<std::size_t>(take)));
    if (!file.read(offset_, input_.data(), static_cast<std::size_t>(take))) {
        if (errno == ENODATA)
            return fail(changedWhileSent());
        return fail(QStringLiteral("no se pudo leer el archivo «%1» (detalle: «%2»)")
                        .arg(file.path(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    offset_ += take;
    const auto* in = reinterpret_cast<const unsigned char*>(input_.data());
    if (lines > 0)
        return static_cast<qint64>(encodeBase64Lines(in, static_cast<std::size_t>(take), out));
    spill_.resize(static_cast<qsizetype>(base64LinesSize(take)));
    encodeBase64Lines(in, static_cast<std::size_t>(take), spill_.data());
    spillGiven_ = 0;
    return 0;
}

qint64 MimeSource::fail(const QString& description)
{
    failure_ = description;
    return -1;
}

// The spill needs no reset: a file piece ends only after read() has drained it.
void MimeSource::nextPiece()
{
    ++piece_;
    offset_ = 0;
    fileChecked_ = false;
}

} // namespace velmora::mail
