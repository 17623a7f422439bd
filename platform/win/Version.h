#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    char szCSDVersion[128] = {};
};

// The system this layer stands for: the NT family, version 5.1, the first with menu drop
// shadows and flat menus, whose menus this program's look was made for.
BOOL GetVersionExA(OSVERSIONINFOA* info);

} // namespace velmora
