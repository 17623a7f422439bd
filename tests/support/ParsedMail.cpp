/*
 * Parses raw message bytes with GMime and answers questions about them in Qt types. The
 * constructor keeps the parsed message until the destructor releases it, and the accessors read
 * from it afresh on each call. Two recursive helpers walk the MIME tree: structureOf writes the
 * types as nested text, while collectLeaves flattens the tree into parts with their content
 * decoded. When parsing gave no message, the accessors return empty values.
 */
#include "tests/support/ParsedMail.h"

#include <QStringList>

#include <gmime/gmime.h>

namespace {
QString typeOf(GMimeObject* object)
{
    // GMime allocates this string for the caller, hence the g_free. Lower case lets callers
    // compare types however the sender spelled them.
    char* type = g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object));
    const QString name = QString::fromUtf8(type).toLower();
    g_free(type);
    return name;
}

QString structureOf(GMimeObject* object)
{
    // Anything but a multipart ends the recursion, so an embedded message appears as its own type
    // without its inner parts.
    if (!GMIME_IS_MULTIPART(object))
        return typeOf(object);
    QStringList children;
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
        children << structureOf(g_mime_multipart_get_part(multipart, i));
    return typeOf(object) + QLatin1Char('[') + children.join(QLatin1Char(',')) + QLatin1Char(']');
}

QByteArray decodedContent(GMimePart* part)
{
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper)
        return {};
    GByteArray* bytes = g_byte_array_new();
    GMimeStream* stream = g_mime_stream_mem_new_with_byte_array(bytes);
    // The array must survive the release of the stream, because its bytes are copied only after
    // that.
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream), FALSE);
    g_mime_data_wrapper_write_to_stream(wrapper, stream);
    g_object_unref(stream);
    // The explicit length keeps content with zero bytes whole.
    QByteArray content(reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len));
    g_byte_array_free(bytes, TRUE);
    return content;
}

void collectLeaves(GMimeObject* object, QList<ParsedMail::Part>& leaves)
{
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
            collectLeaves(g_mime_multipart_get_part(multipart, i), leaves);
        return;
    }
    // An embedded message is neither a multipart nor a GMimePart, so it adds no leaf; the
    // GMIME_PART casts below depend on this check.
    if (!GMIME_IS_PART(object))
        return;
    ParsedMail::Part part;
    part.type = typeOf(object);
    // GMime gives null for an absent header or parameter, and fromUtf8 turns that into an empty
    // string.
    part.contentIdHeader = QString::fromUtf8(g_mime_object_get_header(object, "Content-ID"));
    part.contentLocation = QString::fromUtf8(g_mime_object_get_header(object, "Content-Location"));
    part.disposition = QString::fromUtf8(g_mime_object_get_disposition(object));
    part.fileName = QString::fromUtf8(g_mime_part_get_filename(GMIME_PART(object)));
    part.charset = QString::fromUtf8(g_mime_object_get_content_type_parameter(object, "charset"));
    part.content = decodedContent(GMIME_PART(object));
    leaves << part;
}
} // namespace

ParsedMail::ParsedMail(const QByteArray& data)
{
    g_mime_init();
    // The stream copies the buffer, so the caller's array need not outlive this object.
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(data.constData(), static_cast<size_t>(data.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    message_ = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    g_object_unref(stream);
}

ParsedMail::~ParsedMail()
{
    if (message_)
        g_object_unref(message_);
}

bool ParsedMail::hasHeader(const char* name) const
{
    // A header that is present but empty still counts as present; only null means absent.
    return message_ && g_mime_object_get_header(GMIME_OBJECT(message_), name) != nullptr;
}

QString ParsedMail::header(const char* name) const
{
    if (!hasHeader(name))
        return {};
    char* decoded = g_mime_utils_header_decode_text(nullptr, g_mime_object_get_header(GMIME_OBJECT(message_), name));
    const QString value = QString::fromUtf8(decoded).trimmed();
    g_free(decoded);
    return value;
}

QString ParsedMail::subject() const
{
    return message_ ? QString::fromUtf8(g_mime_message_get_subject(message_)) : QString();
}

QStringList ParsedMail::addresses(const char* header) const
{
    QStringList result;
    if (!hasHeader(header))
        return result;
    InternetAddressList* list = internet_address_list_parse(nullptr, g_mime_object_get_header(GMIME_OBJECT(message_), header));
    // The list is null when nothing could be parsed, so the condition tests it before asking for
    // the length. Group entries have no address of their own and are passed over.
    for (int i = 0; list && i < internet_address_list_length(list); ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(address))
            result << QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
    }
    if (list)
        g_object_unref(list);
    return result;
}

QString ParsedMail::structure() const
{
    return message_ ? structureOf(g_mime_message_get_mime_part(message_)) : QString();
}

QList<ParsedMail::Part> ParsedMail::leaves() const
{
    QList<Part> result;
    if (message_)
        collectLeaves(g_mime_message_get_mime_part(message_), result);
    return result;
}

QString ParsedMail::textOf(const QString& type) const
{
    for (const Part& part : leaves()) {
        if (part.type == type)
            return QString::fromUtf8(part.content);
    }
    return {};
}
