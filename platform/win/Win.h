#pragma once

// Windows, window procedures, messages and hooks on top of QWidget and QEvent.
#include "platform/win/HookProcedure.h"
#include "platform/win/Hooks.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/WindowProcedure.h"
#include "platform/win/WindowQueries.h"
