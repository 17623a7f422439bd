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

// What the menu windows need of the menu control that takes them over.
class MenuWindowOwner {
public:
    // The form's menu loop runs.
    virtual bool inMenuLoop() const = 0;
    // The selection that is opening the popup: the menu that holds the selected item is not 0.
    struct Selection {
        bool inBar = false;
        RECT item;               // the selected item, screen coordinates
        bool rightJustified = false;
    };
    virtual std::optional<Selection> selection() const = 0;
    // The open bar item that the popup of the selection hangs from, if any.
    virtual std::optional<MenuBarJoin> barJoin() const = 0;
    virtual MenuFrameLook frameLook() const = 0;

protected:
    ~MenuWindowOwner() = default;
};

// The menu windows ("#32768") that a menu control has taken over while its form's menu loop
// runs: they lose their border and the system's shadow, get a frame drawn from a cached image
// (border, icon column start, the strip joining them to their bar item, a soft shadow over the
// screen behind them) and are placed against the item that opens them.
class MenuWindowTakeover final : public ISubclassingSink {
public:
    explicit MenuWindowTakeover(MenuWindowOwner& owner);
    ~MenuWindowTakeover() override;

    void HookMenuWindow(HWND hwnd);
    // The window's frame image, built the first time it is needed in a showing.
    cMemDC& pvGetMenuFrame(HWND hwnd);

    bool isTakenOver(HWND hwnd) const;
    bool hasFrameImage(HWND hwnd) const;
    // The newest window taken over, 0 when none.
    HWND newest() const;
    POINT lastProposedPosition() const { return m_lastPosition; }
    // Lets every window go (the form is going away).
    void clear();

    void After(LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Before(bool& bHandled, LRESULT& lReturn, HWND& hwnd, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) override;

private:
    static QString keyOf(HWND hwnd);
    cSubclassingThunk* subclasser(HWND hwnd) const;
    void place(HWND hwnd, LPARAM lParam);
    LRESULT release(cSubclassingThunk& subclasser, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    MenuWindowOwner& m_owner;
    std::vector<std::pair<QString, std::unique_ptr<cSubclassingThunk>>> m_subclassers;
    std::vector<std::pair<QString, std::unique_ptr<cMemDC>>> m_frames;
    POINT m_lastPosition;
};

} // namespace velmora
