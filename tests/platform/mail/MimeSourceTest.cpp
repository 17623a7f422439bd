/*
 * Checks that a message source made of fixed text and files gives out the same bytes for small and
 * large reads, and that it fails for good once a file changes under it. Both tests build a list of
 * pieces, hand it to a source and drain it through one helper, which keeps the end of the message
 * apart from a failure. The file contents are random bytes written to temporary folders.
 */
#include "platform/mail/MimeSource.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/RandomSeed.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using velmora::mail::ContentFile;
using velmora::mail::MimePiece;
using velmora::mail::MimeSource;

namespace {
const QByteArray kHead = "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n";
const QByteArray kTail = "\r\n--fin--\r\n";

QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator random(randomSeed(size));
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// Reads the whole source in reads of `step` bytes, up to its end or its first failed read.
QByteArray readAll(MimeSource& source, qint64 step, bool* failed)
{
    QByteArray all;
    QByteArray buffer(step, Qt::Uninitialized);
    *failed = false;
    for (;;) {
        const qint64 count = source.read(buffer.data(), step);
        // A failed read still hands back what came before it, so the caller has to look at
        // `failed` to tell a broken message from a whole one.
        if (count < 0) {
            *failed = true;
            return all;
        }
        if (count == 0)
            return all;
        all.append(buffer.constData(), count);
    }
}
} // namespace

TEST(MimeSource, ReadsTheSameBytesWhateverTheReadSize)
{
    QTemporaryDir folder;
    // Beyond one read of the file (4096 lines), with a short last line; an empty file too.
    const QByteArray content = randomBytes(57 * 4096 * 2 + 5);
    const auto file = std::make_shared<const ContentFile>(writeFile(folder, QStringLiteral("datos.bin"), content));
    const auto empty = std::make_shared<const ContentFile>(writeFile(folder, QStringLiteral("vacio.bin"), QByteArray()));
    // The empty file between the two tails must add nothing, not even a line end.
    const std::vector<MimePiece> pieces = {{kHead, nullptr}, {{}, file}, {kTail, nullptr}, {{}, empty}, {kTail, nullptr}};
    const QByteArray expected = kHead + base64InLines(content) + kTail + kTail;

    // 57 bytes encode to 76 characters, 78 with the line end, so 77, 78 and 79 stop just before,
    // at and just after a line. 512 KiB is less than the file's 8192 full lines (638,976 bytes); 8
    // MiB holds the whole message.
    for (const qint64 step : {1, 5, 77, 78, 79, 155, 4096, 512 * 1024, 8 * 1024 * 1024}) {
        MimeSource source(pieces, expected.size());
        bool failed = false;
        EXPECT_EQ(readAll(source, step, &failed), expected) << step;
        EXPECT_FALSE(failed) << step;
        EXPECT_EQ(source.size(), expected.size());
    }
}

TEST(MimeSource, AFileChangedWhileItIsReadEndsTheMessage)
{
    // Once the file's first lines are out, what was counted can no longer be sent.
    const struct {
        const char* name;
        std::function<void(const QString& path)> change;
    } cases[] = {
        {"shortened", [](const QString& path) { QFile::resize(path, 1000); }},
        {"grown", [](const QString& path) {
             QFile file(path);
             file.open(QIODevice::Append);
             file.write("más");
         }},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        // 700,416 bytes make 12,288 lines, 958,464 bytes once encoded, so the first read of
        // 524,288 cannot reach the end and the change falls in the middle.
        const QString path = writeFile(folder, QStringLiteral("datos.bin"), randomBytes(57 * 4096 * 3));
        const std::vector<MimePiece> pieces = {{kHead, nullptr}, {{}, std::make_shared<const ContentFile>(path)}};
        MimeSource source(pieces, 0);
        QByteArray buffer(512 * 1024, Qt::Uninitialized);
        ASSERT_GT(source.read(buffer.data(), buffer.size()), 0) << c.name;
        c.change(path);
        bool failed = false;
        readAll(source, buffer.size(), &failed);
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(source.failure(), QStringLiteral("el archivo «%1» cambió mientras se enviaba").arg(path)) << c.name;
        EXPECT_EQ(source.read(buffer.data(), buffer.size()), -1) << c.name; // and stays ended
    }
}
