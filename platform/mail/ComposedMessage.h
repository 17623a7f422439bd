#pragma once

#include "platform/core/FileIdentity.h"

#include <QList>
#include <QString>

namespace velmora::mail {

// A file listed as an attachment, as it was when it was listed.
struct AttachedFile {
    QString path;   // full path: the list's key
    FileIdentity identity;
    qint64 size = 0;
    friend bool operator==(const AttachedFile&, const AttachedFile&) = default;
};

// The message being written, whole, apart from any window: what is sent, kept for recovery and
// compared to tell whether it changed. The body is the document's root element as the editing
// engine writes it; its pictures, background picture and colour are read from that markup
// (BodyMarkup), so the value never disagrees with itself.
struct ComposedMessage {
    QString to;
    QString cc;
    QString bcc;
    QString subject;
    bool ccShown = true;    // the CC row is visible
    bool bccShown = false;  // the BCC row is visible
    QString markup;
    QList<AttachedFile> attachments;   // in list order
    int priority = 1;       // 0 "Baja", 1 "Normal", 2 "Alta"
    bool receipt = false;   // a read receipt is asked for

    friend bool operator==(const ComposedMessage&, const ComposedMessage&) = default;

    // Whether the writing differs: recipients, subject, body or attachments. Which rows show and
    // the options chosen are not writing: losing them loses nothing typed.
    bool writtenAs(const ComposedMessage& other) const;
};

} // namespace velmora::mail
