#include "platform/mail/GMimeLibrary.h"

#include <gmime/gmime.h>
#include <mutex>

namespace velmora::mail {

void ensureGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

bool writeWithCrlf(GMimeObject* object, GMimeStream* stream)
{
    GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    const bool written = g_mime_object_write_to_stream(object, options, stream) >= 0 && g_mime_stream_flush(stream) == 0;
    g_mime_format_options_free(options);
    return written;
}

} // namespace velmora::mail
