#pragma once

#include <QObject>
#include <QHash>
#include <QSize>

namespace velmora {

// Qt's popup menus as windows of the class "#32768", as the window system shows menus.
//
// A QMenu becomes such a window the first time it shows: its handle is made then, which sends
// WM_CREATE. Each time it is shown it is first sized for showing, which sends MN_SIZEWINDOW
// (0x01E2) and WM_NCCALCSIZE for its new size; then it is placed with SetWindowPos, so that it
// gets WM_WINDOWPOSCHANGING with the place Qt chose, moved back onto the screen where the new
// size reaches past its edge (a procedure may move it again). The windows beneath it repaint
// what it is about to cover before it reaches the screen, as the window system restores the
// screen under a menu that goes. The window is
// its items plus SM_CXDLGFRAME on every side, the size of a menu window with its dialog frame;
// WM_NCCALCSIZE decides how much of that is frame, and the menu lays its items out inside the
// rest (the frame becomes the widget's contents margins). A menu that lays itself out again
// while it shows is sized the same way where it stands. WM_SHOWWINDOW, WM_NCPAINT, the paint
// messages and WM_DESTROY follow from the window's own events.
class MenuWindows : public QObject {
    Q_OBJECT

public:
    // Starts watching the application's menus; once is enough.
    static void install();

    // The frame that a menu window is sized with on each side.
    static constexpr int kDialogFrame = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuWindows() = default;

    // The menus on screen, with the size they were given for this showing (none while it is
    // being given).
    QHash<const QObject*, QSize> m_showing;
};

} // namespace velmora
