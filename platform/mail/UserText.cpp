#include "platform/mail/UserText.h"

namespace velmora::mail {

QString withoutLineBreaks(const QString& typed)
{
    QString text = typed;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace velmora::mail
