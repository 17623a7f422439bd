/*
 * Flattens a GMime message into a list of pieces when the writer is made: headers, boundary lines
 * and encoded text as bytes, files as shared references still to be read. addContent() and
 * addObject() call each other down the tree of parts, and size_ grows with every piece, so the
 * total is known before a file is read. writeTo() then pulls the pieces through a MimeSource and
 * writes them to a descriptor.
 */
#include "platform/mail/MimeWriter.h"

#include "platform/mail/Base64Lines.h"
#include "platform/mail/MailError.h"

#include <QByteArray>

#include <gmime/gmime.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace velmora::mail {

namespace {
constexpr qint64 kWriteChunk = 256 * 1024;

struct OptionsDeleter {
    void operator()(GMimeFormatOptions* options) const { g_mime_format_options_free(options); }
};
using Options = std::unique_ptr<GMimeFormatOptions, OptionsDeleter>;

Options crlfOptions()
{
    // Cloning null copies GMime's defaults, so the newline change stays in this copy.
    Options options(g_mime_format_options_clone(nullptr));
    g_mime_format_options_set_newline_format(options.get(), GMIME_NEWLINE_FORMAT_DOS);
    return options;
}

QByteArray headersOf(GMimeObject* object)
{
    const Options options = crlfOptions();
    char* headers = g_mime_object_get_headers(object, options.get());
    // The added empty line ends the header block; the content must follow directly.
    QByteArray bytes = QByteArray(headers) + "\r\n";
    g_free(headers);
    return bytes;
}

// Quoted-printable text in which each dot that begins a line is written "=2E" and then a soft
// line break: the same text, and no line for the SMTP data to escape (a line ".." leaves no
// line "." behind).
QByteArray withoutLeadingDots(const char* text, std::size_t size)
{
    QByteArray result;
    result.reserve(static_cast<qsizetype>(size));
    std::size_t start = 0;
    while (start < size) {
        // A loop, because after the soft break the next dot begins a line as well: "..a" becomes
        // "=2E=", "=2E=" and "a" on three lines, which decode to "..a" again.
        for (; start < size && text[start] == '.'; ++start)
            result += "=2E=\r\n";
        const void* end = std::memchr(text + start, '\n', size - start);
        const std::size_t next = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) + 1 : size;
        result.append(text + start, static_cast<qsizetype>(next - start));
        start = next;
    }
    return result;
}

// A write may take only part of the data, so it goes on from where the last one stopped. After a
// failed write, errno is left for writeTo() to report.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

MimeWriter::MimeWriter(GObjectPtr<GMimeMessage> message, const std::map<GMimeObject*, File>& files)
{
    // Boundaries are chosen once, before any header is formatted, as they are part of
    // Content-Type.
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    GMimePartIter* parts = g_mime_part_iter_new(body);
    do {
        GMimeObject* part = g_mime_part_iter_get_current(parts);
        // A boundary already set is kept; with null, GMime generates one.
        if (GMIME_IS_MULTIPART(part) && !g_mime_multipart_get_boundary(GMIME_MULTIPART(part)))
            g_mime_multipart_set_boundary(GMIME_MULTIPART(part), nullptr);
    } while (g_mime_part_iter_next(parts));
    g_mime_part_iter_free(parts);
    // The top part is checked by itself, whether or not the iterator gives it; the test for an
    // existing boundary makes a second look harmless.
    if (GMIME_IS_MULTIPART(body) && !g_mime_multipart_get_boundary(GMIME_MULTIPART(body)))
        g_mime_multipart_set_boundary(GMIME_MULTIPART(body), nullptr);

    // The message's headers include those of its top part.
    addBytes(headersOf(GMIME_OBJECT(message.get())));
    // Not addObject(), which would write the top part's headers a second time.
    addContent(body, files);
}

void MimeWriter::addBytes(const char* data, std::size_t size)
{
    // Adjoining bytes share one piece; a new one starts only at the beginning or after a file,
    // whose piece must keep its bytes empty.
    if (pieces_.empty() || pieces_.back().file)
        pieces_.emplace_back();
    pieces_.back().bytes.append(data, static_cast<qsizetype>(size));
    size_ += size;
}

void MimeWriter::addObject(GMimeObject* object, const std::map<GMimeObject*, File>& files)
{
    addBytes(headersOf(object));
    addContent(object, files);
}

void MimeWriter::addContent(GMimeObject* object, const std::map<GMimeObject*, File>& files)
{
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const QByteArray boundary = QByteArray("--") + g_mime_multipart_get_boundary(multipart);
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i) {
            addBytes(boundary + "\r\n");
            addObject(g_mime_multipart_get_part(multipart, i), files);
            // This line end belongs to the boundary line that follows, not to the part. With
            // boundary B, each part is written as "--B", headers, content and a line end, and
            // "--B--" closes the list.
            addBytes("\r\n", 2);
        }
        addBytes(boundary + "--\r\n");
        return;
    }
    if (const auto file = files.find(object); file != files.end()) {
        pieces_.push_back({QByteArray(), file->second});
        // Counted from the measured size, the same one MimeSource reads up to, so the total and
        // the bytes delivered agree.
        size_ += base64LinesSize(file->second->stamp().size);
        return;
    }

    // A small text part: GMime encodes it.
    GByteArray* bytes = g_byte_array_new();
    GMimeStream* stream = g_mime_stream_mem_new_with_byte_array(bytes);
    // The array stays ours: it is read after the stream is gone and freed below.
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream), FALSE);
    const Options options = crlfOptions();
    const bool encoded = g_mime_object_write_content_to_stream(object, options.get(), stream) >= 0;
    g_object_unref(stream);
    if (encoded)
        addBytes(withoutLeadingDots(reinterpret_cast<const char*>(bytes->data), bytes->len));
    g_byte_array_free(bytes, TRUE);
    if (!encoded)
        throw MailError(QStringLiteral("No se pudo preparar el texto del mensaje."));
}

QString MimeWriter::writeTo(int fileDescriptor) const
{
    // Each call starts a new source, so the message is written from its beginning and its files
    // are read again. When it fails midway, the chunks already written stay in the descriptor.
    MimeSource message = source();
    std::vector<char> buffer(kWriteChunk);
    for (;;) {
        const qint64 count = message.read(buffer.data(), kWriteChunk);
        if (count < 0)
            return message.failure();
        if (count == 0)
            return {};
        if (!writeAll(fileDescriptor, buffer.data(), static_cast<std::size_t>(count)))
            return QStringLiteral("no se pudo escribir el mensaje (detalle: «%1»)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
}

} // namespace velmora::mail
