/*
 * Reads just the header block of each sent message, has GMime parse it and tallies the recipients
 * in a hash keyed by mailbox. The tally is then sorted and reduced to the written forms. "Recent"
 * means late in the list that messages() returns, so the ranking depends on that list's order.
 */
#include "platform/mail/UsedAddresses.h"

#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/GObjectPtr.h"
#include "platform/mail/Maildir.h"

#include <QFile>
#include <QHash>

#include <gmime/gmime.h>

#include <algorithm>

namespace velmora::mail {

namespace {
// Headers end well before this in any message; the body is never read.
constexpr qint64 kLongestHeader = 256 * 1024;

struct Use {
    QString shown;
    int count = 0;
    int last = 0;   // the index of the latest message that used it
};

QByteArray headerOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray header;
    // The limit is tested before each read and one read may be as long as the limit, so a header
    // can reach nearly twice that size.
    while (!file.atEnd() && header.size() < kLongestHeader) {
        const QByteArray line = file.readLine(kLongestHeader);
        if (line == "\r\n" || line == "\n")
            break;
        header += line;
    }
    // The blank line that ended the loop was not kept; this puts one back to close the header
    // block.
    return header + "\r\n";
}
} // namespace

QStringList usedAddresses(const Maildir& sent)
{
    ensureGMime();
    QHash<QString, Use> uses;
    const QStringList messages = sent.messages();
    for (int index = 0; index < messages.size(); ++index) {
        const QByteArray header = headerOf(messages[index]);
        GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(header.constData(), size_t(header.size())));
        GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
        GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
        if (!message)
            continue;
        for (GMimeAddressType type : {GMIME_ADDRESS_TYPE_TO, GMIME_ADDRESS_TYPE_CC, GMIME_ADDRESS_TYPE_BCC}) {
            InternetAddressList* list = g_mime_message_get_addresses(message.get(), type);
            for (int i = 0; list && i < internet_address_list_length(list); ++i) {
                InternetAddress* address = internet_address_list_get_address(list, i);
                // A group has no mailbox of its own and is passed over.
                if (!INTERNET_ADDRESS_IS_MAILBOX(address))
                    continue;
                const QString mailbox = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
                if (mailbox.isEmpty())
                    continue;
                // FALSE leaves names readable instead of encoded for a header. The string belongs
                // to the caller, hence g_free().
                char* text = internet_address_to_string(address, nullptr, FALSE);
                // Lower case makes "Ana@" and "ana@" one entry; a new entry starts with a count of
                // 0.
                Use& use = uses[mailbox.toLower()];
                use.shown = QString::fromUtf8(text);   // the latest way of writing it
                g_free(text);
                // Counts mentions, not messages: an address in both To and CC of one message adds
                // 2.
                ++use.count;
                use.last = index;
            }
        }
    }
    QList<Use> ordered = uses.values();
    std::sort(ordered.begin(), ordered.end(), [](const Use& a, const Use& b) {
        // With equal counts, an address last used in message 10 comes before one last used in
        // message 4.
        return a.count != b.count ? a.count > b.count : a.last > b.last;
    });
    QStringList shown;
    for (const Use& use : ordered)
        shown << use.shown;
    return shown;
}

} // namespace velmora::mail
