#include "platform/mail/CurlHandle.h"

#include <mutex>

namespace velmora::mail {

CurlHandle newCurlHandle()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return CurlHandle(curl_easy_init());
}

} // namespace velmora::mail
