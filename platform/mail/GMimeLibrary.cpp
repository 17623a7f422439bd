/*
 * Guards g_mime_init with a once flag; concurrent first callers wait for it to finish.
 */
#include "platform/mail/GMimeLibrary.h"

#include <gmime/gmime.h>
#include <mutex>

namespace velmora::mail {

void ensureGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

} // namespace velmora::mail
