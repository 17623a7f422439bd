#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>
#include <memory>

// Acts on the next modal dialog of type T as soon as it is open, from inside its own event loop,
// as a person would. The returned flag tells whether it ever opened (within timeoutMs).
template <class T>
std::shared_ptr<bool> whenModal(std::function<void(T*)> act, int timeoutMs = 10000)
{
    auto opened = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, deadline, opened] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            *opened = true;
            act(dialog);
        }
    });
    timer->start();
    return opened;
}
