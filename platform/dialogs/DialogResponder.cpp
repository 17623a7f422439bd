/*
 * Keeps the installed responder in one program-wide variable that scope objects swap in and
 * restore, so nested scopes must end in reverse order of creation.
 */
#include "platform/dialogs/DialogResponder.h"

#include <utility>

namespace velmora {

namespace {
DialogResponder g_responder;
}

ScopedDialogResponder::ScopedDialogResponder(DialogResponder responder)
    : m_previous(std::exchange(g_responder, std::move(responder)))
{
}

ScopedDialogResponder::~ScopedDialogResponder()
{
    g_responder = std::move(m_previous);
}

const DialogResponder& ScopedDialogResponder::current()
{
    return g_responder;
}

} // namespace velmora
