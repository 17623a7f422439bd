#include "platform/mail/MimeWriter.h"

#include "platform/mail/Base64Lines.h"
#include "platform/mail/MailError.h"
#include "platform/mail/OutputBuffer.h"

#include <QByteArray>

#include <gmime/gmime.h>

#include <cerrno>
#include <cstring>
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
// Quoted-printable text in which each dot that begins a line is written "=2E" and then a soft
// line break: the same text, and no line for the SMTP data to escape (a line ".." leaves no
// line "." behind).
bool writeWithoutLeadingDots(const char* text, std::size_t size, OutputBuffer& output)
{
    std::size_t start = 0;
    while (start < size) {
        for (; start < size && text[start] == '.'; ++start) {
            if (!output.write("=2E=\r\n"))
                return false;
        }
        const void* end = std::memchr(text + start, '\n', size - start);
        const std::size_t next = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) + 1 : size;
        if (!output.write(text + start, next - start))
            return false;
        start = next;
    }
    return true;
}
} // namespace

MimeWriter::MimeWriter(GObjectPtr<GMimeMessage> message, std::map<GMimeObject*, File> files)
    : message_(std::move(message))
    , files_(std::move(files))
{
    // Boundaries are chosen once, before any header is formatted, as they are part of
    // Content-Type: the message counted is the message written.
    GMimeObject* body = g_mime_message_get_mime_part(message_.get());
    GMimePartIter* parts = g_mime_part_iter_new(body);
    do {
        GMimeObject* part = g_mime_part_iter_get_current(parts);
        if (GMIME_IS_MULTIPART(part) && !g_mime_multipart_get_boundary(GMIME_MULTIPART(part)))
            g_mime_multipart_set_boundary(GMIME_MULTIPART(part), nullptr);
    } while (g_mime_part_iter_next(parts));
    g_mime_part_iter_free(parts);
    if (GMIME_IS_MULTIPART(body) && !g_mime_multipart_get_boundary(GMIME_MULTIPART(body)))
        g_mime_multipart_set_boundary(GMIME_MULTIPART(body), nullptr);
}

std::uint64_t MimeWriter::size() const
{
    OutputBuffer counter(-1);
    writeObject(GMIME_OBJECT(message_.get()), counter);
    return counter.total();
}

QString MimeWriter::writeTo(int fileDescriptor) const
{
    OutputBuffer output(fileDescriptor);
    try {
        if (writeObject(GMIME_OBJECT(message_.get()), output) && output.flush())
            return {};
    } catch (const MailError& error) {
        return error.description();
    }
    return QStringLiteral("no se pudo escribir el mensaje (detalle: «%1»)").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

bool MimeWriter::writeObject(GMimeObject* object, OutputBuffer& output) const
{
    // The message's headers include those of its top part.
    if (GMIME_IS_MESSAGE(object))
        return writeHeaders(object, output) && writeContent(g_mime_message_get_mime_part(GMIME_MESSAGE(object)), output);
    return writeHeaders(object, output) && writeContent(object, output);
}

bool MimeWriter::writeFile(const File& file, OutputBuffer& output) const
{
    if (output.counting()) {
        output.count(base64LinesSize(file->stamp().size));
        return true;
    }
    if (file->changed())
        throw MailError(QStringLiteral("el archivo «%1» cambió después de añadirlo al mensaje").arg(file->path()));
    if (file->writeBase64(output))
        return true;
    if (output.failed())
        return false;
    if (errno == ENODATA)
        throw MailError(QStringLiteral("el archivo «%1» cambió mientras se enviaba").arg(file->path()));
    throw MailError(QStringLiteral("no se pudo leer el archivo «%1» (detalle: «%2»)")
                        .arg(file->path(), QString::fromLocal8Bit(std::strerror(errno))));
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
        return writeFile(file->second, output);

    // A small text part: GMime encodes it.
    GByteArray* bytes = g_byte_array_new();
    GMimeStream* stream = g_mime_stream_mem_new_with_byte_array(bytes);
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream), FALSE);
    const Options options = crlfOptions();
    const bool encoded = g_mime_object_write_content_to_stream(object, options.get(), stream) >= 0;
    g_object_unref(stream);
    const bool written = encoded && writeWithoutLeadingDots(reinterpret_cast<const char*>(bytes->data), bytes->len, output);
    g_byte_array_free(bytes, TRUE);
    return written;
}

} // namespace velmora::mail
