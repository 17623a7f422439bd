#pragma once

#include "menus/MenuFrame.h"
#include "subclassing/ISubclassingSink.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class cMemDC;
class cSubclassingThunk;
class MenuWindowSubclassers;

// What the menu windows need of the menu control that takes them over.
class MenuWindowOwner {
public:
    // The form's menu loop runs.
    virtual bool inMenuLoop() const = 0;
    // The selection that opens the menu of the window, when the menu that holds the selected
    // item is not 0 and the selected item opens this window's menu.
    struct Selection {
        bool inBar = false;
        RECT item;               // the selected item, screen coordinates
        bool rightJustified = false;
    };
    virtual std::optional<Selection> selection(HWND window) const = 0;
    // The open bar item that the window's menu hangs from, if any.
    virtual std::optional<MenuBarJoin> barJoin(HWND window) const = 0;
    virtual MenuFrameLook frameLook() const = 0;

protected:
    ~MenuWindowOwner() = default;
};

// The menu windows ("#32768") that a menu control takes over while its form's menu loop runs:
// they lose their border and the system's shadow, get a frame drawn from a cached image (border,
// icon column start, the strip joining them to their bar item, a soft shadow over the screen
// behind them) and are placed against the item that opens them. Their subclassers are the
// control's, with the control as their sink; the control hands their messages to Before.
class MenuWindowTakeover {
public:
    MenuWindowTakeover(MenuWindowOwner& owner, MenuWindowSubclassers& subclassers, ISubclassingSink& sink);
    ~MenuWindowTakeover();

    void HookMenuWindow(HWND hwnd);
    // The window's frame image, built the first time it is needed in a showing.
    cMemDC& pvGetMenuFrame(HWND hwnd);

    bool hasFrameImage(HWND hwnd) const;
    POINT lastProposedPosition() const { return m_lastPosition; }
    // Drops every frame image (the form is going away).
    void clearFrames();

    // A message of a taken-over window.
    void Before(bool& bHandled, LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

private:
    static QString keyOf(HWND hwnd);
    void place(HWND hwnd, LPARAM lParam);
    LRESULT release(cSubclassingThunk& subclasser, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    MenuWindowOwner& m_owner;
    MenuWindowSubclassers& m_subclassers;
    ISubclassingSink& m_sink;
    std::vector<std::pair<QString, std::unique_ptr<cMemDC>>> m_frames;
    POINT m_lastPosition;
};

} // namespace velmora
