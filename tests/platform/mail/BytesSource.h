/*
 * Serves a byte array as a MessageSource, piece by piece from an offset that each read moves on.
 */
#pragma once

#include "platform/mail/MessageSource.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

// A message to upload that is already in memory.
class BytesSource : public velmora::mail::MessageSource {
public:
    explicit BytesSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 read(char* buffer, qint64 size) override
    {
        // Clipped to what is left: 10 bytes read through a buffer of 8 come as 8, then 2, then 0
        // at the end.
        const qint64 count = std::min(size, bytes_.size() - offset_);
        std::memcpy(buffer, bytes_.constData() + offset_, static_cast<size_t>(count));
        offset_ += count;
        return count;
    }
    QString failure() const override { return {}; }
    qint64 size() const override { return bytes_.size(); }

private:
    QByteArray bytes_;
    qint64 offset_ = 0;
};
