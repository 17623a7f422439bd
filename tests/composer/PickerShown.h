#pragma once

#include "popups/FrmSuperMenu.h"
#include "popups/MdlSuperMenu.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

// Runs `action` once the picker window is on screen. A click that opens the picker returns when
// the picker closes, so what is done meanwhile runs from its wait; a busy machine may take a
// while to show it, and a click before that would be lost.
inline void onceThePickerShows(std::function<void()> action)
{
    QTimer::singleShot(30, [action = std::move(action)]() mutable {
        QWidget* window = velmora::MdlSuperMenu::picker().window();
        if (window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
            action();
        else
            onceThePickerShows(std::move(action));
    });
}
