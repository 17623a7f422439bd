#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// A message read back by Python's email package with policy=default: an independent reader of
// what went over the wire.
class PythonEmail {
public:
    struct Part {
        QString type;
        QString fileName;  // as get_filename() gives it, empty when there is none
        QString name;      // the Content-Type "name" parameter
        QString disposition;
        QString contentId; // the header as written, angle brackets included
        QString charset;
        QByteArray content; // transfer encoding undone
    };

    explicit PythonEmail(const QByteArray& message);

    bool isValid() const { return valid_; }
    QString header(const QString& name) const { return headers_.value(name).toString(); }
    const QList<Part>& parts() const { return parts_; }
    // The tree of content types, e.g. "multipart/related[text/html,image/gif]".
    const QString& structure() const { return structure_; }
    // The decoded text of the first part of that type.
    QString textOf(const QString& type) const;

private:
    bool valid_ = false;
    QJsonObject headers_;
    QString structure_;
    QList<Part> parts_;
};
