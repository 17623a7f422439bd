/*
 * Asks before repeating an unchanged message, hands the send to SendMail, and only when that
 * finishes without a failure writes the status line and emits messageSent.
 */
#include "composer/SendCommand.h"

#include "composer/Form1.h"
#include "composer/MessageChanges.h"
#include "composer/SendMail.h"
#include "composer/StatusStrip.h"
#include "platform/dialogs/Dialogs.h"

#include <QTime>

namespace velmora {

void sendMessage(Form1& form)
{
    if (form.changes()->sentUnchanged()
        && messageBox(&form, QStringLiteral("Este mensaje ya se envió. ¿Enviarlo otra vez?"),
                      kMbYesNo | kMbIconQuestion | kMbDefaultButton2)
               != kIdYes)
        return;
    // Nothing when a send is under way already.
    SendMail* sending = SendMail::run(form);
    if (!sending)
        return;
    // With the form as context, the connection ends if the window is destroyed. SendMail calls
    // deleteLater() only after emitting finished, so its recipient count can still be read here.
    QObject::connect(sending, &SendMail::finished, &form, [form = &form, sending](const QString& failure) {
        if (!failure.isEmpty())
            return;
        form->Picture1()->setText(sentLine(sending->recipientCount(), QTime::currentTime()));
        Q_EMIT form->messageSent();
    });
}

QString sentLine(int recipients, const QTime& at)
{
    // Only 1 takes the singular; 0 would give "0 destinatarios".
    const QString whom = recipients == 1 ? QStringLiteral("1 destinatario")
                                         : QStringLiteral("%1 destinatarios").arg(recipients);
    return QStringLiteral("Mensaje enviado a %1 a las %2").arg(whom, at.toString(QStringLiteral("HH:mm")));
}

} // namespace velmora
