#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

typedef struct _GMimeMessage GMimeMessage;

// A received message read back with GMime, for assertions on what actually went over the wire.
class ParsedMail {
public:
    struct Part {
        QString type;            // "image/gif"
        QString contentIdHeader; // the Content-ID header as written, angle brackets included
        QString contentLocation;
        QString disposition;     // "inline", "attachment" or empty
        QString fileName;        // decoded (RFC 2231 / 2047)
        QString charset;
        QByteArray content;      // transfer encoding undone
    };

    explicit ParsedMail(const QByteArray& data);
    ~ParsedMail();
    ParsedMail(const ParsedMail&) = delete;
    ParsedMail& operator=(const ParsedMail&) = delete;

    bool isValid() const { return message_ != nullptr; }
    bool hasHeader(const char* name) const;
    QString header(const char* name) const; // decoded value, empty when absent
    QString subject() const;
    QStringList addresses(const char* header) const; // the bare addresses of From, To or Cc

    // The tree of content types, e.g. "multipart/related[multipart/alternative[text/plain,text/html],image/gif]".
    QString structure() const;
    QList<Part> leaves() const;       // every part that is not a multipart, in order
    QString textOf(const QString& type) const; // the decoded text of the first leaf of that type

private:
    GMimeMessage* message_ = nullptr;
};
