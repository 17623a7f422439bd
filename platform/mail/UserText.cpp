/*
 * Handles text typed into a single-line field: one function drops CR and LF, the other passes over
 * those two and throws at the first other control character.
 */
#include "platform/mail/UserText.h"

#include "platform/mail/MailError.h"

namespace velmora::mail {

QString withoutLineBreaks(const QString& typed)
{
    QString text = typed;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

void refuseControlCharacters(const QString& typed, const QString& field)
{
    for (const QChar c : typed) {
        const char16_t code = c.unicode();
        if (code == u'\r' || code == u'\n')
            continue;
        // Covers C0, DEL and C1, so a tab is refused too; it is reported as U+0009, padded to four
        // hexadecimal digits.
        if (code < 0x20 || (code >= 0x7f && code < 0xa0))
            throw MailError(QStringLiteral("El campo «%1» contiene un carácter de control (U+%2); quítelo antes de enviar "
                                           "el mensaje.")
                                .arg(field, QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper()));
    }
}

} // namespace velmora::mail
