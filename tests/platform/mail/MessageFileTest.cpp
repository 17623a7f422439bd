// Opening a message file written by another mail program, and refusing what is not one.
#include "platform/mail/MailError.h"
#include "platform/mail/MessageFile.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using velmora::mail::MailError;
using velmora::mail::ComposedMessage;
using velmora::mail::readMessageFile;

namespace {

const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList fileReferences(const QString& html)
{
    static const QRegularExpression reference(QStringLiteral(R"re((?:src|background)="(file:[^"]+)")re"));
    QStringList files;
    for (auto match = reference.globalMatch(html); match.hasNext();)
        files << QUrl(match.next().captured(1)).toLocalFile();
    return files;
}

TEST(MessageFile, OpensAMessageComposedElsewhereWithItsPicturesAndAttachments)
{
    QTemporaryDir state;
    const ComposedMessage opened
        = readMessageFile(sourceDir() + QStringLiteral("/tests/platform/mail/messages/ajeno.eml"), state.path());

    EXPECT_EQ(opened.to, QStringLiteral("José <jose@ejemplo.es>, ana@ejemplo.es"));
    EXPECT_EQ(opened.cc, QStringLiteral("Equipo <equipo@ejemplo.es>"));
    EXPECT_EQ(opened.bcc, QString());
    EXPECT_TRUE(opened.ccShown);
    EXPECT_FALSE(opened.bccShown);
    EXPECT_EQ(opened.subject, QStringLiteral("Reunión del lunes"));
    EXPECT_EQ(opened.priority, 2);
    EXPECT_TRUE(opened.receipt);

    // Quoted-printable Latin-1 decoded; the three cid: pictures (background included, quoted
    // either way) point at files holding their bytes; the web picture is left alone.
    EXPECT_TRUE(opened.markup.contains(QStringLiteral("Hola José, mira el sol:")));
    EXPECT_FALSE(opened.markup.contains(QStringLiteral("cid:")));
    EXPECT_TRUE(opened.markup.contains(QStringLiteral("src=\"http://ejemplo.org/x.png\"")));
    QStringList pictures = fileReferences(opened.markup);
    // The background as a path, as the background dialog gives it.
    static const QRegularExpression background(QStringLiteral("background=\"(/[^\"]+)\""));
    pictures.prepend(background.match(opened.markup).captured(1));
    ASSERT_EQ(pictures.size(), 3);
    for (const QString& picture : pictures) {
        EXPECT_TRUE(picture.startsWith(state.path() + u'/'));
        EXPECT_EQ(contentsOf(picture), kGif);
    }
    EXPECT_TRUE(pictures[0].endsWith(QStringLiteral("/fondo.gif")));
    EXPECT_TRUE(pictures[1].endsWith(QStringLiteral("/sol.gif")));

    // Attachments in order, by their own names; a name that tries to leave the folder stays in it.
    ASSERT_EQ(opened.attachments.size(), 2);
    EXPECT_EQ(QFileInfo(opened.attachments[0].path).fileName(), QStringLiteral("Informe año 2026 «final».pdf"));
    EXPECT_TRUE(contentsOf(opened.attachments[0].path).startsWith("%PDF-1.4"));
    EXPECT_EQ(QFileInfo(opened.attachments[1].path).fileName(), QStringLiteral("evil.sh"));
    EXPECT_TRUE(opened.attachments[1].path.startsWith(state.path() + u'/'));
    EXPECT_EQ(contentsOf(opened.attachments[1].path), "echo hola");
}

TEST(MessageFile, WhatIsNotAnEditableMessageIsOneSentenceAndLeavesNothing)
{
    QTemporaryDir files;
    QTemporaryDir state;
    struct Case {
        const char* name;
        QByteArray contents;
        QString reason;
    };
    const QList<Case> cases = {
        {"foto.eml", kGif, QStringLiteral("no es un mensaje de correo")},
        {"vacio.eml", {}, QStringLiteral("no es un mensaje de correo")},
        {"texto.eml", "From: a@b.c\r\nSubject: solo texto\r\n\r\nHola\r\n",
         QStringLiteral("no tiene una parte HTML que se pueda editar")},
        {"roto.eml",
         "From: a@b.c\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"x\"\r\n\r\n--x\r\n"
         "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n%%%%\r\n",
         QStringLiteral("no tiene una parte HTML que se pueda editar")},
    };
    for (const Case& c : cases) {
        const QString path = files.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        try {
            readMessageFile(path, state.path());
            ADD_FAILURE() << c.name << " opened";
        } catch (const MailError& error) {
            EXPECT_EQ(error.description(), QStringLiteral("No se puede abrir «%1»: %2.").arg(path, c.reason));
        }
    }
    try {
        readMessageFile(files.filePath(QStringLiteral("no-existe.eml")), state.path());
        ADD_FAILURE() << "a missing file opened";
    } catch (const MailError& error) {
        EXPECT_TRUE(error.description().endsWith(QStringLiteral("no se pudo leer el archivo.")));
    }
    EXPECT_TRUE(QDir(state.path()).isEmpty());
}

} // namespace
