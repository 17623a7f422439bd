#pragma once

#include "platform/mail/ContentFile.h"
#include "platform/mail/Fields.h"
#include "platform/mail/GObjectPtr.h"

#include <QString>

typedef struct _GMimeObject GMimeObject;

namespace velmora::mail {

// A file carried by a message: a related part (a picture the HTML refers to by "cid:") or an
// attachment. The file is checked when the part is made and its state noted; it is opened again
// only while the message is written out, one file at a time, so that a message may carry more
// files than a process may hold open. A file that has changed by then is refused rather than
// sent as another content than the one counted.
class BodyPart {
public:
    enum class Kind { Related, Attachment };

    // `location` is a "file:" URL or a plain path. Throws MailError naming the file when it is
    // missing, not a regular file or unreadable.
    BodyPart(Kind kind, const QString& location);
    BodyPart(const BodyPart&) = delete;
    BodyPart& operator=(const BodyPart&) = delete;

    QString fileName() const;

    // The name the related part is known by: its Content-Location, and its Content-ID once
    // that field is committed.
    void setContentLocation(const QString& name) { contentLocation_ = name; }
    QString contentId() const;

    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }

    // A fresh MIME part with the headers as committed now; its content, base64, is written
    // from the file when the message is.
    GObjectPtr<GMimeObject> mimePart() const;
    const QString& path() const { return path_; }
    const FileStamp& stamp() const { return stamp_; }

private:
    Kind kind_;
    QString path_;
    QString mimeType_;
    QByteArray charset_; // of a text attachment, when it needs one
    QString contentLocation_;
    Fields fields_;
    FileStamp stamp_;
};

} // namespace velmora::mail
