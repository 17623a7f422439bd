#pragma once

#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"

#include <QList>

// Answers every dialog asked for while it lives with OK, and keeps each request in the order asked.
class DialogsAnsweredOk {
public:
    DialogsAnsweredOk()
        : m_responder([this](const velmora::DialogRequest& request) {
              requests << request;
              velmora::DialogAnswer ok;
              ok.result = velmora::kIdOk;
              return ok;
          })
    {
    }

    QList<velmora::DialogRequest> requests;

private:
    velmora::ScopedDialogResponder m_responder;
};
