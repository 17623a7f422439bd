// The e-mail built from a composed message alone, with no window: its pictures embedded under
// the names the HTML refers to, everything else of the body as written.
#include "platform/mail/MailError.h"
#include "platform/mail/OutgoingMessage.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/ParsedMail.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace velmora::mail;

namespace {

class OutgoingMessageTest : public ::testing::Test {
protected:
    // Builds the message, writes it to a file and returns the raw bytes. What the build throws
    // passes through to the test, which is how the last one gets its MailError. The address given
    // here is also the one the receipt header must name.
    QByteArray written(const ComposedMessage& composed)
    {
        const QString path = folder.filePath(QStringLiteral("out.eml"));
        outgoingMessage(composed, testAccount(QStringLiteral("127.0.0.1"), QStringLiteral("25")), QStringLiteral("cuenta@ejemplo.com"))
            ->writeToFile(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static QString page(const QString& bodyTag, const QString& content)
    {
        // Both values go in at one pass, so a % escape inside the body tag is not taken for a
        // placeholder.
        return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>%1%2</body></html>")
            .arg(bodyTag, content);
    }

    QTemporaryDir folder;
};

TEST_F(OutgoingMessageTest, LocalPicturesAndTheBackgroundGoAsRelatedPartsUnderTheirReferences)
{
    // The space becomes %20 in the URL, so the reference has to be decoded before the file can be
    // found; in the content id the space turns into an underscore.
    const QString stamp = QUrl::fromLocalFile(writeFile(folder, QStringLiteral("mi sello.gif"), gifBytes())).toString(QUrl::FullyEncoded);
    // The background is referred to by its plain path, the stamp by a file URL: both forms must be
    // understood.
    const QString background = writeFile(folder, QStringLiteral("fondo.png"), pngBytes());
    const QString report = writeFile(folder, QStringLiteral("informe.pdf"), pdfBytes());
    ComposedMessage composed;
    composed.to = QStringLiteral("ana@ejemplo.es");
    composed.subject = QStringLiteral("Acta");
    // Four pictures, two of them the same file, one from the web, one in capitals.
    const QString content = QStringLiteral("<p>Año &amp; día</p><img src=\"%1\"><img src=\"http://ejemplo.org/x.gif\">"
                                           "<img src=\"FILE:///no/se/envia.gif\"><img src=\"%1\">")
                                .arg(stamp);
    composed.markup = page(QStringLiteral("<body bgcolor=\"#ffeecc\" background=\"%1\">").arg(background), content);
    composed.attachments = {{report, {}, 0}};
    composed.priority = 2;
    composed.receipt = true;

    const ParsedMail mail(written(composed));
    ASSERT_TRUE(mail.isValid());
    // The background comes before the pictures, and the pdf stays outside multipart/related, as
    // nothing in the HTML refers to it.
    EXPECT_EQ(mail.structure(), QStringLiteral("multipart/mixed[multipart/related[multipart/alternative[text/plain,text/html],"
                                               "image/png,image/gif,image/gif],application/pdf]"));
    EXPECT_EQ(mail.textOf(QStringLiteral("text/html")).remove(QLatin1Char('\r')),
              page(QStringLiteral("<body bgcolor=\"#ffeecc\" background=\"cid:BackGround\">"),
                   QStringLiteral("<p>Año &amp; día</p><img src=\"cid:mi_sello.gif0\"><img src=\"http://ejemplo.org/x.gif\">"
                                  "<img src=\"FILE:///no/se/envia.gif\"><img src=\"cid:mi_sello.gif3\">")));
    QStringList ids;
    for (const ParsedMail::Part& part : mail.leaves())
        if (!part.contentIdHeader.isEmpty())
            ids << part.contentIdHeader;
    // The number that ends an id is the picture's place among the four, counted from 0 with the
    // ones left alone included: the stamp is at 0 and 3, the web picture at 1, the one in capitals
    // at 2. The same file thus goes twice, under two ids. The headers carry angle brackets, the
    // cid: references do not.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("<BackGround>"), QStringLiteral("<mi_sello.gif0>"), QStringLiteral("<mi_sello.gif3>")}));
    // The header has its own scale: priority 2 in the composed message comes out as 1.
    EXPECT_EQ(mail.header("X-Priority"), QStringLiteral("1"));
    EXPECT_EQ(mail.header("Disposition-Notification-To"), QStringLiteral("cuenta@ejemplo.com"));
}

TEST_F(OutgoingMessageTest, WhatCannotBeSentIsSaidInOneSentence)
{
    // The name says gif but the content is plain text, so it is the content that must decide.
    const QString text = writeFile(folder, QStringLiteral("nota.gif"), "no soy una imagen");
    const struct {
        const char* what;
        QString markup;
        QString description;
    } cases[] = {
        {"a picture that is no picture", page(QStringLiteral("<body>"), QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(text).toString())),
         QStringLiteral("no es una imagen")},
        {"a bad escape in a picture's name", page(QStringLiteral("<body>"), QStringLiteral("<img src=\"file:///fotos/mal%zz.gif\">")),
         QStringLiteral("que no va seguido de dos cifras hexadecimales")},
    };
    for (const auto& c : cases) {
        ComposedMessage composed;
        composed.markup = c.markup;
        try {
            written(composed);
            ADD_FAILURE() << c.what << ": built";
        } catch (const MailError& error) {
            // A piece of the sentence is enough here, so the wording around it can change without
            // breaking the test.
            EXPECT_TRUE(error.description().contains(c.description)) << c.what << ": " << error.description().toStdString();
        }
    }
}

} // namespace
