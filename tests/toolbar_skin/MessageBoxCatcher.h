#pragma once

#include "platform/dialogs/DialogResponder.h"

#include <QString>
#include <memory>
#include <vector>

// Answers every message box asked for while it lives with OK, and notes what each one showed.
class MessageBoxCatcher {
public:
    struct Box {
        QString title;
        QString text;
        int style;
    };

    MessageBoxCatcher();

    const std::vector<Box>& boxes() const { return *boxes_; }

private:
    std::shared_ptr<std::vector<Box>> boxes_ = std::make_shared<std::vector<Box>>();
    velmora::ScopedDialogResponder responder_;
};
