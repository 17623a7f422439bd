#include "tests/toolbar_skin/MessageBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

MessageBoxCatcher::MessageBoxCatcher()
{
    watch(state_);
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    state_->active = false;
}

void MessageBoxCatcher::watch(const std::shared_ptr<State>& state)
{
    QTimer::singleShot(5, qApp, [state] {
        if (!state->active)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            state->boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            box->buttons().front()->click();
        }
        watch(state);
    });
}
