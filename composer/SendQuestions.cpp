/*
 * Puts up to three questions to the user before a message goes out, each tied to a checkable menu
 * item. The constructor loads the check marks from the settings file and writes a mark back when
 * its item is triggered. After that the menu items alone hold the state, which ask reads at the
 * moment of sending. The questions come in a fixed order, and the first refusal skips the rest.
 */
#include "composer/SendQuestions.h"

#include "composer/AttachmentMention.h"
#include "composer/Form1.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/mail/ComposedMessage.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QAction>

namespace velmora {

namespace {

// In SubMnuOpciones, with the key each is kept under.
constexpr int kAvisarAdjuntos = 4;
constexpr int kAvisarAsunto = 5;
constexpr int kPreguntarImagenes = 6;
const std::pair<int, QString> kOptions[] = {
    {kAvisarAdjuntos, kKeyAvisarAdjuntos},
    {kAvisarAsunto, kKeyAvisarAsunto},
    {kPreguntarImagenes, kKeyPreguntarImagenes},
};

bool yes(QWidget* owner, const QString& question)
{
    // No is the default button, and any result but Yes counts as a refusal.
    return messageBox(owner, question, kMbYesNo | kMbIconQuestion | kMbDefaultButton2) == kIdYes;
}

} // namespace

SendQuestions::SendQuestions(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    const QString path = settingsFilePath();
    for (const auto& [item, key] : kOptions) {
        QAction* option = m_form.SubMnuOpciones(item);
        // setChecked emits toggled but not triggered, so loading a mark does not write it back to
        // the file.
        option->setChecked(optionOn(clsIni(), path, key));
        // The menu has already inverted the check mark.
        connect(option, &QAction::triggered, this, [key](bool checked) {
            clsIni().writeValue(settingsFilePath(), kSectionVelmora, key, checked ? 1 : 0);
        });
    }
}

bool SendQuestions::on(int item) const
{
    return m_form.SubMnuOpciones(item)->isChecked();
}

SendQuestions::Answer SendQuestions::ask(const mail::ComposedMessage& message, const QString& writtenText,
                                         int webPictures) const
{
    // The box comes last in the chain, so it opens only when the earlier tests hold. The line
    // break keeps the subject's last word apart from the body's first.
    if (on(kAvisarAdjuntos) && message.attachments.isEmpty()
        && speaksOfAttachment(message.subject + QLatin1Char('\n') + writtenText)
        && !yes(&m_form, QStringLiteral("El mensaje habla de un adjunto pero no lleva ninguno. ¿Enviarlo de todos modos?")))
        return Answer::GoBack;
    if (on(kAvisarAsunto) && message.subject.trimmed().isEmpty()
        && !yes(&m_form, QStringLiteral("¿Enviar el mensaje sin asunto?")))
        return Answer::GoBack;
    if (!on(kPreguntarImagenes) || webPictures == 0)
        return Answer::Send;
    const QString question = webPictures == 1
        ? QStringLiteral("El mensaje tiene 1 imagen de Internet; muchos programas de correo no la muestran. "
                         "¿Incluirla en el mensaje?")
        : QStringLiteral("El mensaje tiene %1 imágenes de Internet; muchos programas de correo no las muestran. "
                         "¿Incluirlas en el mensaje?")
              .arg(webPictures);
    const int answer = messageBox(&m_form, question, kMbYesNoCancel | kMbIconQuestion | kMbDefaultButton3);
    if (answer == kIdYes)
        return Answer::SendWithPictures;
    // Cancel, or any result other than Yes and No, sends nothing.
    return answer == kIdNo ? Answer::Send : Answer::GoBack;
}

} // namespace velmora
