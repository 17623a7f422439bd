/*
 * Notes message boxes only, but answers OK to dialog requests of every kind.
 */
#include "tests/toolbar_skin/MessageBoxCatcher.h"

#include "platform/dialogs/Dialogs.h"

using namespace velmora;

// The lambda shares ownership of the list, which is declared before the responder and so already
// exists here.
MessageBoxCatcher::MessageBoxCatcher()
    : responder_([boxes = boxes_](const DialogRequest& request) {
          if (request.kind == DialogKind::MessageBox)
              boxes->push_back({request.title, request.text, request.style});
          DialogAnswer answer;
          answer.result = kIdOk;
          return answer;
      })
{
}
