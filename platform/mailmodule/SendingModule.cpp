// The mail layer's sending half as a module that the program loads on its first send (see
// prepareSend): the outgoing e-mail built from a composed message, and its Send.
#include "platform/mail/ComposedMessage.h"
#include "platform/mail/Configuration.h"
#include "platform/mail/Message.h"
#include "platform/mail/OutgoingMessage.h"
#include "platform/mail/PreparedSend.h"

#include <QtGlobal>

namespace {

using namespace velmora::mail;

class MessageSend final : public PreparedSend {
public:
    explicit MessageSend(std::unique_ptr<Message> message)
        : m_message(std::move(message))
    {
    }
    void Send(const Cancellation* cancellation) override { m_message->Send(cancellation); }

private:
    std::unique_ptr<Message> m_message;
};

} // namespace

// MailError passes through to the caller, which catches it by its type.
extern "C" Q_DECL_EXPORT PreparedSend* velmoraPrepareSend(const ComposedMessage& composed,
                                                          const Configuration& configuration, const QString& from)
{
    static_assert(std::is_same_v<decltype(&velmoraPrepareSend), PrepareSendEntry>);
    return new MessageSend(outgoingMessage(composed, configuration, from));
}
