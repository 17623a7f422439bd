#pragma once

#include "platform/mail/ContentFile.h"
#include "platform/mail/MessageSource.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::mail {

// One stretch of a written message: bytes ready as they stand, or a file that goes as base64
// lines.
struct MimePiece {
    QByteArray bytes;
    std::shared_ptr<const ContentFile> file; // when set, `bytes` is empty
};

// The bytes of a message made of pieces, from its start. Files are read and encoded as they are
// reached, straight into the buffer the reader gives: the message is never held whole, and no
// thread or extra copy stands between the disk and the reader.
class MimeSource : public MessageSource {
public:
    // `pieces` must outlive the source; `size` is the sum of their written sizes.
    MimeSource(const std::vector<MimePiece>& pieces, qint64 size);

    qint64 read(char* buffer, qint64 size) override;
    QString failure() const override { return failure_; }
    qint64 size() const override { return size_; }

private:
    // Up to `room` characters of the current file piece into `out`; -1 with failure_ set.
    qint64 readFile(const ContentFile& file, char* out, qint64 room);
    qint64 fail(const QString& description);
    void nextPiece();

    const std::vector<MimePiece>& pieces_;
    qint64 size_;
    std::size_t piece_ = 0;
    std::uint64_t offset_ = 0; // bytes of the piece already given, or of its file already encoded
    bool fileChecked_ = false;
    std::vector<char> input_;  // file bytes on their way to be encoded
    QByteArray spill_;         // an encoded line that did not fit the last read, and how much of
    qsizetype spillGiven_ = 0; // it has been given since
    QString failure_;
};

} // namespace velmora::mail
