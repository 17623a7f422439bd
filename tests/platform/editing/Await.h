#pragma once

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <optional>

// Waits for the answer of an asynchronous document call. `start` receives the callback to hand
// to the call. Gives up after `timeoutMs` so that a lost answer fails a test instead of hanging it.
template <class T, class Start>
std::optional<T> awaitAnswer(Start start, int timeoutMs = 15000)
{
    struct State {
        QEventLoop loop;
        std::optional<T> value;
    };
    auto state = std::make_shared<State>();
    std::weak_ptr<State> weak = state;
    start([weak](T value) {
        if (auto s = weak.lock()) {
            s->value = std::move(value);
            s->loop.quit();
        }
    });
    if (!state->value) {
        QTimer::singleShot(timeoutMs, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    return state->value;
}
