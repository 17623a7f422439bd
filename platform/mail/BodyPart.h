#pragma once

#include "platform/mail/Fields.h"
#include "platform/mail/GObjectPtr.h"

#include <QString>

typedef struct _GMimeObject GMimeObject;

namespace velmora::mail {

// A file carried by a message: a related part (a picture the HTML refers to by "cid:") or an
// attachment. The file is opened when the part is made, so that what is sent is the file as it
// stood then even if it changes name later; its bytes are read only while the message is
// written out.
class BodyPart {
public:
    enum class Kind { Related, Attachment };

    // `location` is a "file:" URL or a plain path. Throws MailError naming the file when it is
    // missing, not a regular file or unreadable.
    BodyPart(Kind kind, const QString& location);
    ~BodyPart();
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
    // from fileDescriptor() when the message is.
    GObjectPtr<GMimeObject> mimePart() const;
    int fileDescriptor() const { return fd_; }

private:
    Kind kind_;
    QString path_;
    QString mimeType_;
    QString contentLocation_;
    Fields fields_;
    int fd_ = -1;
};

} // namespace velmora::mail
