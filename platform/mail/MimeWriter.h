#pragma once

#include "platform/mail/ContentFile.h"
#include "platform/mail/GObjectPtr.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

typedef struct _GMimeMessage GMimeMessage;
typedef struct _GMimeObject GMimeObject;

namespace velmora::mail {

class OutputBuffer;

// Writes a message built with GMime, CR LF line ends. GMime formats every header and the small
// text parts; the parts that carry files are encoded here, straight from the file as it is
// read, because GMime's own base64 and line-end filters cost several times the network
// transfer of a large attachment. No line of the message begins with a dot, so that the SMTP
// data carries exactly the bytes counted.
class MimeWriter {
public:
    // A file as opened when it was added to the message.
    using File = std::shared_ptr<const ContentFile>;

    // `files`: the leaf parts whose content is a file.
    MimeWriter(GObjectPtr<GMimeMessage> message, std::map<GMimeObject*, File> files);

    // The exact number of bytes writeTo() writes, computed without reading the files.
    std::uint64_t size() const;

    // Empty when the whole message was written; otherwise why not, in Spanish.
    QString writeTo(int fileDescriptor) const;

private:
    bool writeObject(GMimeObject* object, OutputBuffer& output) const;
    bool writeContent(GMimeObject* object, OutputBuffer& output) const;
    bool writeFile(const File& file, OutputBuffer& output) const;

    GObjectPtr<GMimeMessage> message_;
    std::map<GMimeObject*, File> files_;
};

} // namespace velmora::mail
