/*
 * Supplies the mail tests with ready-made input: a filled configuration, files in a temporary
 * folder, and tiny picture and PDF contents. It also holds two helpers for comparing traffic, one
 * that folds base64 and one that judges a greeting line. The functions don't depend on each other
 * and share no state.
 */
#include "tests/platform/mail/TestAccount.h"

#include "platform/mail/FieldNames.h"

#include <QFile>
#include <QRegularExpression>

namespace field = velmora::mail::field;

velmora::mail::Configuration testAccount(const QString& server, const QString& port, const QString& ssl,
                                         const QString& aut, const QString& password)
{
    velmora::mail::Configuration configuration;
    auto& fields = configuration.fields();
    fields.setItem(field::kSmtpServer, server);
    fields.setItem(field::kSmtpServerPort, port);
    fields.setItem(field::kSendUsing, 2);
    fields.setItem(field::kSendUserName, QStringLiteral("cuenta@ejemplo.com"));
    fields.setItem(field::kSendPassword, password);
    fields.setItem(field::kSmtpUseSsl, ssl);
    fields.setItem(field::kSmtpConnectionTimeout, 15);
    fields.setItem(field::kSmtpAuthenticate, aut);
    // Must follow the last setItem, so that the commit takes in the eight fields.
    fields.Update();
    return configuration;
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder.filePath(name);
    // The QFile closes when the function returns, so the content is flushed before the caller uses
    // the path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

QByteArray gifBytes()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
}

QByteArray pngBytes()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

QByteArray pdfBytes()
{
    return QByteArrayLiteral("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
}

QByteArray base64InLines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // 57 bytes give 76 characters and one line; 58 give 80, so a second line of 4. The last line
    // ends in CR LF too, and empty input gives no line.
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

bool namesTheClientProperly(const QString& line)
{
    // Anchored at both ends: "EHLO a.b" passes, "EHLO localhost" has one label and fails.
    static const QRegularExpression proper(
        QStringLiteral("^(EHLO|HELO) (\\[127\\.0\\.0\\.1\\]|[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+)$"));
    return proper.match(line).hasMatch();
}
