#include "platform/mail/AddressList.h"

#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/GObjectPtr.h"
#include "platform/mail/MailError.h"
#include "platform/mail/UserText.h"

#include <QRegularExpression>
#include <QStringList>

#include <gmime/gmime.h>

namespace velmora::mail {

namespace {
// Splits at commas and semicolons that stand outside quoted names, angle brackets and comments.
// GMime's own list parser cannot be trusted with this: it stops without a word at a semicolon
// that does not close a group.
QStringList splitEntries(const QString& text)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    int angle = 0;
    int comment = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            current += c;
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                current += text.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && angle == 0 && comment == 0) {
            entries << current.trimmed();
            current.clear();
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('<'))
            ++angle;
        else if (c == QLatin1Char('>') && angle > 0)
            --angle;
        else if (c == QLatin1Char('('))
            ++comment;
        else if (c == QLatin1Char(')') && comment > 0)
            --comment;
        current += c;
    }
    if (quoted || angle > 0 || comment > 0)
        throw MailError(QStringLiteral("La dirección «%1» no es válida.").arg(current.trimmed()));
    entries << current.trimmed();
    entries.removeAll(QString());
    return entries;
}

bool isAddress(const QString& address)
{
    static const QRegularExpression form(QStringLiteral("^[^\\s@<>()\\[\\],;:\"]+@[\\w-]+(\\.[\\w-]+)*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return form.match(address).hasMatch();
}

Mailbox parseEntry(const QString& entry)
{
    ensureGMime();
    GObjectPtr<InternetAddressList> list(internet_address_list_parse(nullptr, entry.toUtf8().constData()));
    const int count = list ? internet_address_list_length(list.get()) : 0;
    if (count == 1 && INTERNET_ADDRESS_IS_GROUP(internet_address_list_get_address(list.get(), 0)))
        throw MailError(QStringLiteral("La dirección «%1» no es válida: no se admiten grupos de direcciones.").arg(entry));
    if (count != 1)
        throw MailError(QStringLiteral("La dirección «%1» no es válida.").arg(entry));

    InternetAddress* parsed = internet_address_list_get_address(list.get(), 0);
    Mailbox mailbox;
    mailbox.name = QString::fromUtf8(internet_address_get_name(parsed));
    mailbox.address = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(parsed)));
    if (!mailbox.address.contains(QLatin1Char('@')) || mailbox.address.endsWith(QLatin1Char('@')))
        throw MailError(QStringLiteral("La dirección «%1» no es válida: le falta el dominio.").arg(entry));
    if (!isAddress(mailbox.address))
        throw MailError(QStringLiteral("La dirección «%1» no es válida.").arg(entry));
    return mailbox;
}
} // namespace

QList<Mailbox> AddressList::parse(const QString& typed)
{
    QList<Mailbox> mailboxes;
    for (const QString& entry : splitEntries(withoutLineBreaks(typed)))
        mailboxes << parseEntry(entry);
    return mailboxes;
}

Mailbox AddressList::parseOne(const QString& typed)
{
    const QStringList entries = splitEntries(withoutLineBreaks(typed));
    if (entries.isEmpty())
        throw MailError(QStringLiteral("No se ha indicado la dirección del remitente."));
    if (entries.size() > 1)
        throw MailError(QStringLiteral("El remitente «%1» debe ser una sola dirección.").arg(typed.trimmed()));
    return parseEntry(entries.first());
}

} // namespace velmora::mail
