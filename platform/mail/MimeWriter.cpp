#include "platform/mail/MimeWriter.h"

#include "platform/mail/Base64Lines.h"
#include "platform/mail/OutputBuffer.h"

#include <QByteArray>

#include <gmime/gmime.h>

#include <memory>

namespace velmora::mail {

namespace {
struct OptionsDeleter {
    void operator()(GMimeFormatOptions* options) const { g_mime_format_options_free(options); }
};
using Options = std::unique_ptr<GMimeFormatOptions, OptionsDeleter>;

Options crlfOptions()
{
    Options options(g_mime_format_options_clone(nullptr));
    g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
    return options;
}

bool writeHeaders(GMimeObject* object, OutputBuffer& output)
{
    const Options options = crlfOptions();
    char* headers = g_mime_object_get_headers(object, options.get());
    const bool written = output.write(headers) && output.write("\r\n");
    g_free(headers);
    return written;
}
} // namespace

MimeWriter::MimeWriter(GObjectPtr<GMimeMessage> message, std::map<GMimeObject*, int> files)
    : message_(std::move(message))
    , files_(std::move(files))
{
}

bool MimeWriter::writeTo(int fileDescriptor) const
{
    OutputBuffer output(fileDescriptor);
    GMimeObject* body = g_mime_message_get_mime_part(message_.get());
    // Boundaries are chosen before any header is formatted, as they are part of Content-Type.
    GMimePartIter* parts = g_mime_part_iter_new(body);
    do {
        GMimeObject* part = g_mime_part_iter_get_current(parts);
        if (GMIME_IS_MULTIPART(part) && !g_mime_multipart_get_boundary(GMIME_MULTIPART(part)))
            g_mime_multipart_set_boundary(GMIME_MULTIPART(part), nullptr);
    } while (g_mime_part_iter_next(parts));
    g_mime_part_iter_free(parts);
    if (GMIME_IS_MULTIPART(body) && !g_mime_multipart_get_boundary(GMIME_MULTIPART(body)))
        g_mime_multipart_set_boundary(GMIME_MULTIPART(body), nullptr);

    // The message's headers include those of its top part.
    return writeHeaders(GMIME_OBJECT(message_.get()), output) && writeContent(body, output) && output.flush();
}

bool MimeWriter::writeObject(GMimeObject* object, OutputBuffer& output) const
{
    return writeHeaders(object, output) && writeContent(object, output);
}

bool MimeWriter::writeContent(GMimeObject* object, OutputBuffer& output) const
{
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const QByteArray boundary = QByteArray("--") + g_mime_multipart_get_boundary(multipart);
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
            if (!output.write(boundary.constData(), boundary.size()) || !output.write("\r\n")
                || !writeObject(g_mime_multipart_get_part(multipart, i), output) || !output.write("\r\n"))
                return false;
        }
        return output.write(boundary.constData(), boundary.size()) && output.write("--\r\n");
    }
    if (const auto file = files_.find(object); file != files_.end())
        return writeBase64Lines(file->second, output);

    // A small text part: GMime encodes it.
    GByteArray* bytes = g_byte_array_new();
    GMimeStream* stream = g_mime_stream_mem_new_with_byte_array(bytes);
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream), FALSE);
    const Options options = crlfOptions();
    const bool encoded = g_mime_object_write_content_to_stream(object, options.get(), stream) >= 0;
    g_object_unref(stream);
    const bool written = encoded && output.write(reinterpret_cast<const char*>(bytes->data), bytes->len);
    g_byte_array_free(bytes, TRUE);
    return written;
}

} // namespace velmora::mail
