/*
 * Hands a message to a Python script on standard input and copies the JSON it prints into headers,
 * structure and parts. valid_ is set last, after the script has ended with code 0 and its output
 * was taken over.
 */
#include "tests/support/PythonEmail.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

PythonEmail::PythonEmail(const QByteArray& message)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(VELMORA_READ_MAIL_SCRIPT)});
    python.write(message);
    // Closing the input tells the script where the message ends.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return;
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    headers_ = read.value(QStringLiteral("headers")).toObject();
    structure_ = read.value(QStringLiteral("structure")).toString();
    for (const QJsonValue& value : read.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject part = value.toObject();
        // Filled by position, so the order must follow the fields of Part. Base64 carries binary
        // content through JSON unchanged.
        parts_ << Part{part.value(QStringLiteral("type")).toString(), part.value(QStringLiteral("filename")).toString(),
                       part.value(QStringLiteral("name")).toString(), part.value(QStringLiteral("disposition")).toString(),
                       part.value(QStringLiteral("content_id")).toString(), part.value(QStringLiteral("charset")).toString(),
                       QByteArray::fromBase64(part.value(QStringLiteral("content")).toString().toLatin1())};
    }
    valid_ = true;
}

QString PythonEmail::textOf(const QString& type) const
{
    // The first part of that exact type wins, read as UTF-8 whatever its charset says.
    for (const Part& part : parts_) {
        if (part.type == type)
            return QString::fromUtf8(part.content);
    }
    return {};
}
