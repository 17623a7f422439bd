#pragma once

#include "platform/mail/GObjectPtr.h"

#include <map>

typedef struct _GMimeMessage GMimeMessage;
typedef struct _GMimeObject GMimeObject;

namespace velmora::mail {

class OutputBuffer;

// Writes a message built with GMime, CR LF line ends. GMime formats every header and the small
// text parts; the parts that carry files are encoded here, straight from the file as it is
// read, because GMime's own base64 and line-end filters cost several times the network
// transfer of a large attachment.
class MimeWriter {
public:
    // `files`: the leaf parts whose content is a file, with the open descriptor of that file.
    MimeWriter(GObjectPtr<GMimeMessage> message, std::map<GMimeObject*, int> files);

    // False when writing or reading a file failed; errno tells why.
    bool writeTo(int fileDescriptor) const;

private:
    bool writeObject(GMimeObject* object, OutputBuffer& output) const;
    bool writeContent(GMimeObject* object, OutputBuffer& output) const;

    GObjectPtr<GMimeMessage> message_;
    std::map<GMimeObject*, int> files_;
};

} // namespace velmora::mail
