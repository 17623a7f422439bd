#pragma once

#include "platform/mail/ContentFile.h"
#include "platform/mail/GObjectPtr.h"
#include "platform/mail/MimeSource.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

typedef struct _GMimeMessage GMimeMessage;
typedef struct _GMimeObject GMimeObject;

namespace velmora::mail {

// Writes a message built with GMime, CR LF line ends. GMime formats every header and the small
// text parts, once, when the writer is made; the parts that carry files are encoded here,
// straight from the file as it is read, because GMime's own base64 and line-end filters cost
// several times the network transfer of a large attachment. No line of the message begins with
// a dot, so that the SMTP data carries exactly the bytes counted.
class MimeWriter {
public:
    // A file as opened when it was added to the message.
    using File = std::shared_ptr<const ContentFile>;

    // `files`: the leaf parts whose content is a file.
    MimeWriter(GObjectPtr<GMimeMessage> message, const std::map<GMimeObject*, File>& files);

    // The exact number of bytes the message has, known without reading the files.
    std::uint64_t size() const { return size_; }

    // The message from its start, read as it is uploaded; it must not outlive the writer.
    MimeSource source() const { return MimeSource(pieces_, static_cast<qint64>(size_)); }

    // Empty when the whole message was written; otherwise why not, in Spanish.
    QString writeTo(int fileDescriptor) const;

private:
    void addObject(GMimeObject* object, const std::map<GMimeObject*, File>& files);
    void addContent(GMimeObject* object, const std::map<GMimeObject*, File>& files);
    void addBytes(const char* data, std::size_t size);
    void addBytes(const QByteArray& bytes) { addBytes(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

    std::vector<MimePiece> pieces_;
    std::uint64_t size_ = 0;
};

} // namespace velmora::mail
