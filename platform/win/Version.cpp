/*
 * Fills the caller's record with fixed version numbers, provided its size field covers the whole
 * structure; otherwise nothing is written.
 */
#include "platform/win/Version.h"

namespace velmora {

BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA))
        return 0;
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 2600;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = '\0';
    return 1;
}

} // namespace velmora
