#pragma once

// Windows, window procedures, messages and hooks on top of QWidget and QEvent.
//
// - Any widget is a window: hwndOf(widget) gives its handle. A widget that stands for a window of
//   a class ("ToolbarWindow32", "#32768") is made one with createWindowHandle, which also gives it
//   its class procedure: a static WindowProcedure that answers the class's own messages and
//   passes the rest to DefWindowProcA.
// - A procedure put in front with SetWindowLongA(GWL_WNDPROC) sees the window's Qt events as
//   messages (the table in MessageTable.cpp), and what is sent to it; passing a message on with
//   CallWindowProcA ends in the widget's own Qt handling, answering it keeps Qt out.
// - Plain functions become procedures through a static FunctionProcedure.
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
