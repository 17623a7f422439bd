/*
 * Tells whether the message differs from a kept baseline. Header fields and attachments are
 * compared with the stored value on demand, while the body is a flag that the form's signal raises
 * and markUnchanged lowers.
 */
#include "composer/MessageChanges.h"

#include "composer/MessageForm.h"

namespace velmora {

MessageChanges::MessageChanges(MessageForm& form)
    : QObject(&form)
    , m_form(form)
    , m_unchanged(form.readAllButBody())
{
    connect(&m_form, &MessageForm::bodyChanged, this, [this] { m_bodyChanged = true; });
    connect(&m_form, &MessageForm::attachmentsChanged, this, &MessageChanges::attachmentsChanged);
}

bool MessageChanges::changed() const
{
    return m_bodyChanged || !m_form.readAllButBody().writtenAs(m_unchanged);
}

void MessageChanges::markUnchanged()
{
    m_unchanged = m_form.readAllButBody();
    m_bodyChanged = false;
    m_sent.reset();
    m_form.markBodyUnchanged();
}

void MessageChanges::markSent()
{
    // This has to come first: it clears m_sent, so the other order would lose the copy just kept.
    markUnchanged();
    m_sent = m_unchanged;
}

bool MessageChanges::sentUnchanged() const
{
    if (!m_sent || changed())
        return false;
    const mail::ComposedMessage now = m_form.readAllButBody();
    return now.priority == m_sent->priority && now.receipt == m_sent->receipt;
}

} // namespace velmora
