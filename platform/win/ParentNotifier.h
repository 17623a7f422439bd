#pragma once

#include <QObject>

class QEvent;

namespace velmora {

// WM_PARENTNOTIFY: a mouse button pressed over a child window is announced to each of its
// parents up to the top-level window, before the child hears of it. Qt gives the press to the
// child alone, so presses are watched application-wide and the notices are sent here, to the
// parents that have procedures in front or while a WH_CALLWNDPROC hook listens.
class ParentNotifier : public QObject {
    Q_OBJECT

public:
    // Starts watching; once is enough.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ParentNotifier() = default;

    // Qt hands a press that a child leaves alone on to its parents as the same event; the
    // parents were told already.
    const QEvent* m_lastPress = nullptr;
    quint64 m_lastTime = 0;
};

} // namespace velmora
