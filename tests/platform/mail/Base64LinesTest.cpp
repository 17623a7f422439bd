/*
 * Checks the base64 line writer by running it over real file descriptors and comparing what lands
 * on disk with Qt's own base64. Content of a chosen length is written to a temporary file, encoded
 * through an output buffer into a second file, read back and split into lines. The size computed
 * in advance has to match the bytes written, since it is announced before a send. Hand-worked
 * sizes and an input that ends too early complete the checks.
 */
#include "platform/mail/Base64Lines.h"
#include "platform/mail/OutputBuffer.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/RandomSeed.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

TEST(Base64Lines, EncodesEveryLengthInLinesOf76)
{
    QTemporaryDir folder;
    // The random bytes use the full range 0 to 255, so bytes with the high bit set go through the
    // encoder too.
    QRandomGenerator random(randomSeed(57));
    // Around the line (57 bytes) and the read chunk (57 * 4096 bytes) boundaries.
    for (const qsizetype size : {0, 1, 2, 3, 56, 57, 58, 114, 57 * 4096, 57 * 4096 + 1, 57 * 4096 * 2 + 5}) {
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            content[i] = static_cast<char>(random.bounded(256));
        const QString input = writeFile(folder, QStringLiteral("in.bin"), content);
        const QString output = folder.filePath(QStringLiteral("out.txt"));

        const int in = ::open(QFile::encodeName(input).constData(), O_RDONLY);
        const int out = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        velmora::mail::OutputBuffer buffer(out);
        ASSERT_TRUE(velmora::mail::writeBase64Lines(in, static_cast<std::uint64_t>(size), buffer));
        // The file is read back below, so what the buffer still holds has to reach the descriptor
        // first.
        ASSERT_TRUE(buffer.flush());
        ::close(in);
        ::close(out);

        QFile result(output);
        result.open(QIODevice::ReadOnly);
        const QByteArray encoded = result.readAll();
        const QList<QByteArray> lines = encoded.split('\n');
        EXPECT_TRUE(lines.last().isEmpty()) << size; // every line ends, the last one too
        QByteArray joined;
        // split() yields one empty piece after the last line end, so the loop stops one short of
        // it. For size 0 that piece is the only one and no line is checked.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            ASSERT_TRUE(lines[i].endsWith('\r')) << size;
            ASSERT_LE(lines[i].size(), 77) << size;
            // Only the last line may be short; each one before it must hold 76 characters and the
            // CR.
            if (i + 2 < lines.size()) {
                ASSERT_EQ(lines[i].size(), 77) << size;
            }
            joined += lines[i].chopped(1);
        }
        EXPECT_EQ(joined, content.toBase64()) << size;
        // The size announced before a send is that of what is written.
        EXPECT_EQ(velmora::mail::base64LinesSize(static_cast<std::uint64_t>(size)), static_cast<std::uint64_t>(encoded.size()))
            << size;
    }
}

TEST(Base64Lines, SizesByHand)
{
    // 1 byte: "AA==" + CR LF; 57 bytes: one full line of 76 + CR LF; 58: that and "AA==" + CR LF.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 0}, {1, 6}, {3, 6}, {4, 10}, {57, 78}, {58, 84}, {114, 156}};
    for (const auto& [bytes, characters] : cases)
        EXPECT_EQ(velmora::mail::base64LinesSize(bytes), characters) << bytes;
}

TEST(Base64Lines, AFileShorterThanCountedFails)
{
    QTemporaryDir folder;
    const QString input = writeFile(folder, QStringLiteral("in.bin"), QByteArray(100, 'x'));
    const int in = ::open(QFile::encodeName(input).constData(), O_RDONLY);
    velmora::mail::OutputBuffer counter(-1);
    // Cleared so that an ENODATA left by an earlier call can't satisfy the check below.
    errno = 0;
    // The file holds 100 bytes and 101 are asked for: the early end must be an error, or the
    // message would be shorter than its announced size.
    EXPECT_FALSE(velmora::mail::writeBase64Lines(in, 101, counter));
    EXPECT_EQ(errno, ENODATA);
    ::close(in);
}
