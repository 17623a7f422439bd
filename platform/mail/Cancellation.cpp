/*
 * Turns a cancel into a readable descriptor, which stays readable for later polls because it is
 * never read here.
 */
#include "platform/mail/Cancellation.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace velmora::mail {

Cancellation::Cancellation()
    : descriptor_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

Cancellation::~Cancellation()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void Cancellation::cancel()
{
    // The flag is set before the write, so a woken waiter already sees it.
    if (cancelled_.exchange(true) || descriptor_ < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptor_, &one, sizeof one);
}

} // namespace velmora::mail
