/*
 * Turns recipient text typed by the user into checked mailboxes, and mailboxes back into text.
 * Input is first screened for control characters, then freed of line breaks, split into entries,
 * and each entry is parsed by GMime and checked further. Failures leave as MailError with a
 * message in Spanish for the user, so a caller gets either the complete result or an exception.
 * The checks on an address build on each other: the length check relies on the form and the domain
 * having been accepted.
 */
#include "platform/mail/AddressList.h"

#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/GObjectPtr.h"
#include "platform/mail/MailError.h"
#include "platform/mail/UserText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>

#include <gmime/gmime.h>

namespace velmora::mail {

namespace {
// Splits at commas and semicolons that stand outside quoted names, angle brackets and comments.
// GMime's own list parser cannot be trusted with this: it stops without a word at a semicolon
// that does not close a group.
QStringList splitEntries(const QString& text, const QString& field)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    int angle = 0;
    int comment = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes separators and brackets are ordinary text: "Sales, North" <x>; y gives two
        // entries, not three.
        if (quoted) {
            current += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the quoted name.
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
        // Depth is counted, so nested comments close properly. A closing bracket with no opener is
        // kept as text and never takes the depth below zero.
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
    // Something left open would have swallowed the separators after it, so the split cannot be
    // relied on.
    if (quoted || angle > 0 || comment > 0)
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida.").arg(current.trimmed(), field));
    entries << current.trimmed();
    // Trimmed blanks compare equal to QString(), so "x,, y;" yields just x and y.
    entries.removeAll(QString());
    return entries;
}

// Neither side of the pattern admits a second "@", and a quoted local part fails because of its
// quotes. The domain is one or more labels joined by single dots; with the Unicode option,
// accented letters count as word characters.
bool isAddress(const QString& address)
{
    static const QRegularExpression form(QStringLiteral("^[^\\s@<>()\\[\\],;:\"]+@[\\w-]+(\\.[\\w-]+)*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return form.match(address).hasMatch();
}

// A long entry is shown by its beginning.
QString shown(const QString& entry)
{
    constexpr qsizetype kShownCharacters = 60;
    return entry.size() <= kShownCharacters ? entry : entry.left(kShownCharacters) + QStringLiteral("…");
}

// Expects an address that has passed isAddress and has a wire form. Lengths are bytes, not
// characters: 33 times "ñ" is 66 bytes in UTF-8 and exceeds the 64 allowed.
void checkLengths(const Mailbox& mailbox, const QString& entry, const QString& field)
{
    // RFC 5321: 64 octets before the "@", 254 in all (a path of 256 with its brackets).
    constexpr qsizetype kLongestLocalPart = 64;
    constexpr qsizetype kLongestAddress = 254;
    const qsizetype at = mailbox.address.lastIndexOf(QLatin1Char('@'));
    const qsizetype localBytes = mailbox.address.left(at).toUtf8().size();
    if (localBytes > kLongestLocalPart)
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida: la parte anterior a la arroba "
                                       "ocupa %3 bytes y el máximo es %4.")
                            .arg(shown(entry), field).arg(localBytes).arg(kLongestLocalPart));
    // The total is taken from the wire form, where a punycode domain can be longer than the one
    // typed.
    const qsizetype addressBytes = mailbox.wireAddress().size();
    if (addressBytes > kLongestAddress)
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida: ocupa %3 bytes y el máximo es %4.")
                            .arg(shown(entry), field).arg(addressBytes).arg(kLongestAddress));
}

Mailbox parseEntry(const QString& entry, const QString& field)
{
    ensureGMime();
    GObjectPtr<InternetAddressList> list(internet_address_list_parse(nullptr, entry.toUtf8().constData()));
    // A null list counts as no address and ends in the general error below.
    const int count = list ? internet_address_list_length(list.get()) : 0;
    // Groups are turned away before the cast to a mailbox further down, which does not fit them.
    if (count == 1 && INTERNET_ADDRESS_IS_GROUP(internet_address_list_get_address(list.get(), 0)))
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida: no se admiten grupos de direcciones.")
                            .arg(shown(entry), field));
    if (count != 1)
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida.").arg(shown(entry), field));

    // The parsed address belongs to the list, so its strings are copied into the mailbox while the
    // list is alive.
    InternetAddress* parsed = internet_address_list_get_address(list.get(), 0);
    Mailbox mailbox;
    mailbox.name = QString::fromUtf8(internet_address_get_name(parsed));
    mailbox.address = QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(parsed)));
    // Tested before the general form so that a missing domain gets its own message.
    if (!mailbox.address.contains(QLatin1Char('@')) || mailbox.address.endsWith(QLatin1Char('@')))
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida: le falta el dominio.")
                            .arg(shown(entry), field));
    // An empty wire address means that the domain has no valid ASCII form, even though the pattern
    // accepted it.
    if (!isAddress(mailbox.address) || mailbox.wireAddress().isEmpty())
        throw MailError(QStringLiteral("La dirección «%1» del campo «%2» no es válida.").arg(shown(entry), field));
    checkLengths(mailbox, entry, field);
    return mailbox;
}
} // namespace

// Expects an "@" in the address and splits at the last one. The result is empty when the domain
// cannot be encoded.
QByteArray Mailbox::wireAddress() const
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QByteArray domain = QUrl::toAce(address.mid(at + 1));
    return domain.isEmpty() ? QByteArray() : address.left(at).toUtf8() + '@' + domain;
}

bool Mailbox::hasInternationalLocalPart() const
{
    // The domain is left out, since wireAddress turns it into ASCII anyway.
    const QString local = address.left(address.lastIndexOf(QLatin1Char('@')));
    return std::any_of(local.cbegin(), local.cend(), [](QChar c) { return c.unicode() > 0x7f; });
}

QList<Mailbox> AddressList::parse(const QString& typed, const QString& field)
{
    // The check sees the text as typed, before the line breaks are taken out.
    refuseControlCharacters(typed, field);
    QList<Mailbox> mailboxes;
    // Blank input gives an empty list and no error; parseOne, in contrast, throws.
    for (const QString& entry : splitEntries(withoutLineBreaks(typed), field))
        mailboxes << parseEntry(entry, field);
    return mailboxes;
}

Mailbox AddressList::parseOne(const QString& typed, const QString& field)
{
    refuseControlCharacters(typed, field);
    // Entries are counted after the split, so a stray separator at the end still leaves one
    // address.
    const QStringList entries = splitEntries(withoutLineBreaks(typed), field);
    if (entries.isEmpty())
        throw MailError(QStringLiteral("No se ha indicado la dirección del %1.").arg(field));
    if (entries.size() > 1)
        throw MailError(QStringLiteral("El %1 «%2» debe ser una sola dirección.").arg(field, shown(typed.trimmed())));
    return parseEntry(entries.first(), field);
}

QString AddressList::text(const Mailbox& mailbox)
{
    QString name = withoutLineBreaks(mailbox.name).trimmed();
    if (name.isEmpty())
        return mailbox.address;
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. The name a"b\c comes out as a\"b\\c between its quotes.
    name.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + name + QStringLiteral("\" <") + mailbox.address + QLatin1Char('>');
}

} // namespace velmora::mail
