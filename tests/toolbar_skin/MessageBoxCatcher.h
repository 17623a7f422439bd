#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <vector>

// Answers every message box that opens while it lives with its first button, and notes what
// each one showed.
class MessageBoxCatcher {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };

    MessageBoxCatcher();
    ~MessageBoxCatcher();

    const std::vector<Box>& boxes() const { return state_->boxes; }

private:
    struct State {
        bool active = true;
        std::vector<Box> boxes;
    };
    static void watch(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
