#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A message read back by reformime (Debian's maildrop), a second independent reader of what
// went over the wire: its own MIME parser and its own decoding of RFC 2231 names.
class Reformime {
public:
    struct Section {
        QString number;    // "1.1.2"
        QString type;
        QString contentId; // as written, angle brackets included
        QString fileName;  // the Content-Disposition file name, decoded
        QString charset;
    };

    explicit Reformime(QByteArray message);

    bool isValid() const { return valid_; }
    const QList<Section>& sections() const { return sections_; }
    // Every section that is not a multipart, in order.
    QList<Section> leaves() const;
    // The tree of content types, e.g. "multipart/related[text/html,image/gif]".
    QString structure() const;
    // The section's content with its transfer encoding undone.
    QByteArray content(const QString& number) const;

private:
    QByteArray message_;
    bool valid_ = false;
    QList<Section> sections_;
};
