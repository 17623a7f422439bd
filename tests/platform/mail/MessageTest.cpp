#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Message.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/ParsedMail.h"

#include <QFile>
#include <QDateTime>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

namespace field = velmora::mail::field;
using velmora::mail::MailError;
using velmora::mail::Message;

namespace {
// Declares windows-1252 although the message goes out as UTF-8, so a test can see the declaration
// being corrected. The accents and the line that begins with a dot are there to be damaged by a
// wrong encoding.
const QString kMarkup = QStringLiteral(
    "<html><head><meta http-equiv=\"Content-Language\" content=\"es\">"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
    "<body><p>Señor García: la reunión es el día 3.</p>\n.punto al principio de línea</body></html>");

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        message.setConfiguration(testAccount(QStringLiteral("127.0.0.1"), QStringLiteral("25")));
        message.setFrom(QStringLiteral("cuenta@ejemplo.com"));
        message.setTo(QStringLiteral("José Pérez <jose@ejemplo.es>"));
        message.setSubject(QStringLiteral("Reunión"));
        message.setHTMLBody(kMarkup);
        message.setTextBody(QStringLiteral("Señor García: la reunión es el día 3.\n.punto al principio de línea"));
    }

    // Writes the message as it stands now and returns the raw bytes, so it can be called again
    // after a change. A MailError from the writing passes through to the caller, which some tests
    // expect.
    QByteArray written()
    {
        const QString path = folder.filePath(QStringLiteral("out.eml"));
        message.writeToFile(path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Attached files are read when the message is written and not when they are added, so the
    // folder has to last as long as the message is in use.
    QTemporaryDir folder;
    Message message;
};

// Lets a body with CR LF line ends be compared with a literal that has LF alone.
QString withoutCarriageReturns(QString text)
{
    return text.remove(QLatin1Char('\r'));
}
} // namespace

TEST_F(MessageTest, ABodyAloneIsTextAndHtmlAlternatives)
{
    const ParsedMail mail(written());
    ASSERT_TRUE(mail.isValid());
    EXPECT_EQ(mail.structure(), QStringLiteral("multipart/alternative[text/plain,text/html]"));
    const auto parts = mail.leaves();
    EXPECT_EQ(parts.at(1).charset.toLower(), QStringLiteral("utf-8"));
    QString expected = kMarkup;
    expected.replace(QStringLiteral("charset=windows-1252"), QStringLiteral("charset=utf-8"));
    EXPECT_EQ(withoutCarriageReturns(mail.textOf(QStringLiteral("text/html"))), expected);
    EXPECT_EQ(withoutCarriageReturns(mail.textOf(QStringLiteral("text/plain"))),
              QStringLiteral("Señor García: la reunión es el día 3.\n.punto al principio de línea"));
    EXPECT_EQ(parts.at(0).charset.toLower(), QStringLiteral("utf-8"));
}

TEST_F(MessageTest, HeadersAreEncodedAndComplete)
{
    message.setSubject(QStringLiteral("Año nuevo, ¿qué tal?"));
    message.setCC(QStringLiteral("Ana <ana@ejemplo.es>"));
    message.setBCC(QStringLiteral("oculto@ejemplo.es"));
    const QByteArray bytes = written();
    const ParsedMail mail(bytes);
    EXPECT_EQ(mail.subject(), QStringLiteral("Año nuevo, ¿qué tal?"));
    EXPECT_EQ(mail.header("From"), QStringLiteral("cuenta@ejemplo.com"));
    EXPECT_EQ(mail.header("To"), QStringLiteral("José Pérez <jose@ejemplo.es>"));
    EXPECT_EQ(mail.addresses("Cc"), QStringList{QStringLiteral("ana@ejemplo.es")});
    EXPECT_FALSE(mail.hasHeader("Bcc"));
    // The raw bytes are searched too, so the blind copy can't slip into another header or a part.
    EXPECT_FALSE(bytes.contains("oculto@ejemplo.es"));
    EXPECT_TRUE(mail.hasHeader("Date"));
    // The part after the @ is the domain of the sender's address.
    EXPECT_TRUE(mail.header("Message-Id").endsWith(QStringLiteral("@ejemplo.com>")));
    EXPECT_EQ(mail.header("MIME-Version"), QStringLiteral("1.0"));
    // Everything in the header is ASCII: non-ASCII went through RFC 2047.
    const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n"));
    EXPECT_FALSE(QString::fromLatin1(head).contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]"))));
}

TEST_F(MessageTest, LinesEndInCrLfOnly)
{
    // Mixes LF, a lone CR and CR LF, so that any conversion of the attachment's line ends would
    // show.
    const QString path = writeFile(folder, QStringLiteral("notas.txt"), QByteArray("uno\ndos\rtres\r\n"));
    message.AddAttachment(path);
    const QByteArray bytes = written();
    // Visits each LF in the file. The test for i > 0 comes first, so an LF at the very start fails
    // without reading before the data.
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
        ASSERT_TRUE(i > 0 && bytes.at(i - 1) == '\r') << "bare LF at " << i;
    // The attachment's own bytes are carried exactly, whatever its line ends.
    EXPECT_EQ(ParsedMail(bytes).leaves().last().content, QByteArray("uno\ndos\rtres\r\n"));
}

TEST_F(MessageTest, TypedLineBreaksNeverMakeHeaders)
{
    message.setSubject(QStringLiteral("Hola\r\nBcc: x@y.com"));
    message.setTo(QStringLiteral("jose@ejemplo.es\r\nX-Inyectada: si"));
    EXPECT_THROW(written(), MailError); // "jose@ejemplo.esX-Inyectada: si" is not an address
    // A break at the end, as pasted text often has, is removed and leaves a valid address. The
    // same message can be written after the failure above.
    message.setTo(QStringLiteral("jose@ejemplo.es\n"));
    const ParsedMail mail(written());
    EXPECT_EQ(mail.subject(), QStringLiteral("HolaBcc: x@y.com"));
    EXPECT_FALSE(mail.hasHeader("Bcc"));
    EXPECT_FALSE(mail.hasHeader("X-Inyectada"));
}

TEST_F(MessageTest, PicturesNestWithTheHtmlAndAttachmentsAroundTheAlternative)
{
    // The type comes from the content: this "png" holds a GIF.
    const QString gif = writeFile(folder, QStringLiteral("mi sol+luna.png"), gifBytes());
    const QString png = writeFile(folder, QStringLiteral("fondo.png"), pngBytes());
    const QString pdf = writeFile(folder, QStringLiteral("informe año.pdf"), pdfBytes());

    auto& picture = message.AddRelatedBodyPart(QStringLiteral("file://") + gif, QStringLiteral("mi_sol_luna.gif3"),
                                               field::kReferenceTypeLocation);
    picture.fields().setItem(field::kContentId, QStringLiteral("mi_sol_luna.gif3"));
    picture.fields().Update();
    auto& background = message.AddRelatedBodyPart(png, QStringLiteral("BackGround"), field::kReferenceTypeLocation);
    background.fields().setItem(field::kContentId, QStringLiteral("BackGround"));
    background.fields().Update();
    message.AddAttachment(pdf);

    const QByteArray bytes = written();
    const ParsedMail mail(bytes);
    EXPECT_EQ(mail.structure(), QStringLiteral("multipart/mixed[multipart/alternative[text/plain,multipart/related["
                                               "text/html,image/gif,image/png]],application/pdf]"));
    const auto parts = mail.leaves();
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[2].contentIdHeader, QStringLiteral("<mi_sol_luna.gif3>"));
    EXPECT_EQ(parts[2].contentLocation, QStringLiteral("mi_sol_luna.gif3"));
    EXPECT_EQ(parts[2].disposition, QStringLiteral("inline"));
    EXPECT_EQ(parts[2].content, gifBytes());
    EXPECT_EQ(parts[3].contentIdHeader, QStringLiteral("<BackGround>"));
    EXPECT_EQ(parts[3].content, pngBytes());
    EXPECT_EQ(parts[4].disposition, QStringLiteral("attachment"));
    EXPECT_EQ(parts[4].fileName, QStringLiteral("informe año.pdf"));
    EXPECT_EQ(parts[4].content, pdfBytes());
    EXPECT_TRUE(bytes.contains("filename*=UTF-8''informe%20a%C3%B1o.pdf")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("type=\"text/html\""));
}

TEST_F(MessageTest, APartTakesItsFileWhenAdded)
{
    const QString missing = folder.filePath(QStringLiteral("no existe.gif"));
    try {
        message.AddAttachment(missing);
        FAIL() << "a missing attachment was accepted";
    } catch (const MailError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("«") + missing + QStringLiteral("»")));
    }
    EXPECT_THROW(message.AddRelatedBodyPart(QStringLiteral("file://") + missing, QStringLiteral("x0"), 1), MailError);
    // The path exists, so checking for existence alone would accept it.
    EXPECT_THROW(message.AddAttachment(folder.path()), MailError); // a folder is not a file
    // Only local files can be attached; a web address is refused and not downloaded.
    EXPECT_THROW(message.AddRelatedBodyPart(QStringLiteral("http://ejemplo.com/a.gif"), QStringLiteral("a0"), 1), MailError);

    // The file is read when the message is written, each time.
    const QString path = writeFile(folder, QStringLiteral("adjunto.pdf"), pdfBytes());
    message.AddAttachment(path);
    // Written twice, to show that the first writing doesn't use up the attachment or leave it at
    // its end.
    EXPECT_EQ(ParsedMail(written()).leaves().last().content, pdfBytes());
    EXPECT_EQ(ParsedMail(written()).leaves().last().content, pdfBytes());
}

TEST_F(MessageTest, WhatIsSentIsTheFileAsAddedOrNothing)
{
    // The file opened when it was added is what goes, whatever its name names by the time the
    // message is written; that same file changed since is refused rather than sent otherwise
    // than counted.
    const struct {
        const char* name;
        std::function<void(const QString& path)> change;
        bool refused;
    } cases[] = {
        {"grown", [](const QString& path) { QFile file(path); file.open(QIODevice::Append); file.write("más"); }, true},
        {"rewritten with the same size", [](const QString& path) {
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray(pdfBytes().size(), 'x'));
             // Marked as written later, whatever the clock's grain.
             file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
         }, true},
        {"replaced by another file", [](const QString& path) {
             QFile::remove(path);
             QFile file(path);
             file.open(QIODevice::WriteOnly);
             file.write("otro contenido");
         }, false},
        {"removed", [](const QString& path) { QFile::remove(path); }, false},
    };
    for (const auto& c : cases) {
        Message fresh;
        fresh.setFrom(QStringLiteral("cuenta@ejemplo.com"));
        fresh.setTo(QStringLiteral("jose@ejemplo.es"));
        fresh.setHTMLBody(kMarkup);
        const QString path = writeFile(folder, QStringLiteral("%1.pdf").arg(QLatin1String(c.name)), pdfBytes());
        fresh.AddAttachment(path);
        c.change(path);
        const QString out = folder.filePath(QStringLiteral("out.eml"));
        try {
            fresh.writeToFile(out);
            EXPECT_FALSE(c.refused) << c.name << ": the changed file was written";
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(ParsedMail(file.readAll()).leaves().last().content, pdfBytes()) << c.name;
        } catch (const MailError& error) {
            EXPECT_TRUE(c.refused) << c.name << ": " << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QStringLiteral("cambió"))) << c.name << ": " << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QStringLiteral("«") + path + QStringLiteral("»"))) << c.name;
        }
    }
}

TEST_F(MessageTest, PriorityFieldsKeepTheirValuesAndWriteTheReadersScales)
{
    // The fields count upwards with urgency, from -1 to 1 and from 0 to 2, while X-Priority counts
    // downwards from 5 to 1. A priority p is written as 3 - 2 * p: 1 gives 1, 0 gives 3 and -1
    // gives 5.
    const struct {
        int priority;
        int importance;
        const char* xPriority;
        const char* priorityHeader;
        const char* importanceHeader;
    } cases[] = {
        {1, 2, "1", "urgent", "high"},
        {0, 1, "3", "normal", "normal"},
        {-1, 0, "5", "non-urgent", "low"},
    };
    for (const auto& c : cases) {
        auto& fields = message.fields();
        fields.setItem(field::kPriority, c.priority);
        fields.setItem(field::kXPriority, c.priority);
        fields.setItem(field::kImportance, c.importance);
        fields.Update();
        // Reading a field returns the value that was set and not the one written in the header, so
        // a caller can compare it with its own scale.
        EXPECT_EQ(fields.Item(field::kPriority).toInt(), c.priority);
        EXPECT_EQ(fields.Item(field::kXPriority).toInt(), c.priority);
        EXPECT_EQ(fields.Item(field::kImportance).toInt(), c.importance);
        const ParsedMail mail(written());
        EXPECT_EQ(mail.header("X-Priority"), QString::fromLatin1(c.xPriority));
        EXPECT_EQ(mail.header("Priority"), QString::fromLatin1(c.priorityHeader));
        EXPECT_EQ(mail.header("Importance"), QString::fromLatin1(c.importanceHeader));
        EXPECT_FALSE(mail.hasHeader("Disposition-Notification-To"));
    }
    // 2 is valid as an importance but not as a priority. Setting it raises nothing here; the error
    // comes from Update().
    message.fields().setItem(field::kPriority, 2);
    EXPECT_THROW(message.fields().Update(), MailError);
}

TEST_F(MessageTest, AReadReceiptGoesBackToTheSender)
{
    // Both fields are set because readers differ in which header they honour. No receipt is
    // requested unless a field asks for it, as the priority test checks.
    message.fields().setItem(field::kDispositionNotificationTo, message.from());
    message.fields().setItem(field::kReturnReceiptTo, message.from());
    message.fields().Update();
    const ParsedMail mail(written());
    EXPECT_EQ(mail.header("Disposition-Notification-To"), QStringLiteral("cuenta@ejemplo.com"));
    EXPECT_EQ(mail.header("Return-Receipt-To"), QStringLiteral("cuenta@ejemplo.com"));
}

TEST_F(MessageTest, TextAttachmentsInUtf8SaySo)
{
    const struct {
        const char* name;
        QByteArray content;
        const char* charset;
    } cases[] = {
        {"ascii.txt", "uno\ndos\n", ""},
        {"utf8.txt", "año\nniño\n", "utf-8"},
        {"latin1.txt", "a\xf1o\n", ""},
        {"cut.txt", "una palabra cortada: \xc3", ""},
        {"long.csv", QByteArray("señal;1\n").repeated(20000), "utf-8"}, // beyond one read
        {"informe.pdf", pdfBytes(), ""},
    };
    for (const auto& c : cases)
        message.AddAttachment(writeFile(folder, QString::fromLatin1(c.name), c.content));
    const ParsedMail mail(written());
    const auto parts = mail.leaves();
    ASSERT_EQ(parts.size(), 2 + std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(parts[2 + i].charset.toLower(), QString::fromLatin1(cases[i].charset)) << cases[i].name;
        EXPECT_EQ(parts[2 + i].content, cases[i].content) << cases[i].name;
    }
}
