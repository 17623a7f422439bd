#pragma once

#include <QString>
#include <memory>

namespace velmora::mail {

struct ComposedMessage;
class Configuration;

class Cancellation;

// An e-mail ready to leave: built from what was composed, sent by Send() (as Message::Send,
// stopped early by the cancellation), which may run on another thread than the one that
// prepared it and throws MailError with what failed.
class PreparedSend {
public:
    virtual ~PreparedSend() = default;
    virtual void Send(const Cancellation* cancellation) = 0;
};

// The e-mail that sends a composed message from an account (as outgoingMessage builds it). The
// code that writes and sends it, with its MIME, SMTP and TLS libraries, is a module of its own,
// loaded on the first call: a run that sends nothing never loads those libraries. Throws
// MailError when the message cannot be built or the module cannot be loaded.
std::unique_ptr<PreparedSend> prepareSend(const ComposedMessage& composed, const Configuration& configuration,
                                          const QString& from);

// The name of the module's entry point, and its type.
inline constexpr char kPrepareSendEntry[] = "velmoraPrepareSend";
using PrepareSendEntry = PreparedSend* (*)(const ComposedMessage&, const Configuration&, const QString&);

} // namespace velmora::mail
