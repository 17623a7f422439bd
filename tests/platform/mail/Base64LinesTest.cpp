#include "platform/mail/Base64Lines.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/RandomSeed.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

TEST(Base64Lines, EncodesEveryLengthInLinesOf76)
{
    QRandomGenerator random(randomSeed(57));
    // Around the line (57 bytes), every byte value in every position of a group.
    for (const qsizetype size : {0, 1, 2, 3, 4, 55, 56, 57, 58, 59, 113, 114, 115, 57 * 4096 + 1}) {
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            content[i] = static_cast<char>(i < 768 ? (i / 3) % 256 : random.bounded(256));
        QByteArray encoded(static_cast<qsizetype>(velmora::mail::base64LinesSize(static_cast<std::uint64_t>(size))) + 1, '#');
        const std::size_t written = velmora::mail::encodeBase64Lines(reinterpret_cast<const unsigned char*>(content.constData()),
                                                                     static_cast<std::size_t>(size), encoded.data());
        EXPECT_EQ(encoded.back(), '#') << size; // nothing beyond the size announced
        encoded.chop(1);
        EXPECT_EQ(written, static_cast<std::size_t>(encoded.size())) << size;
        EXPECT_EQ(encoded, base64InLines(content)) << size;
    }
}

TEST(Base64Lines, SizesByHand)
{
    // 1 byte: "AA==" + CR LF; 57 bytes: one full line of 76 + CR LF; 58: that and "AA==" + CR LF.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 0}, {1, 6}, {3, 6}, {4, 10}, {57, 78}, {58, 84}, {114, 156}};
    for (const auto& [bytes, characters] : cases)
        EXPECT_EQ(velmora::mail::base64LinesSize(bytes), characters) << bytes;
}
