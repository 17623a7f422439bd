#pragma once

#include "platform/win/WinTypes.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace velmora {

// Carries messages to window procedures: Qt events of watched widgets become messages (the
// table in MessageTable.cpp), SendMessageA and PostMessageA calls are delivered, the
// WH_CALLWNDPROC hooks see what is sent, and a widget's destruction becomes WM_DESTROY and
// WM_NCDESTROY. Everything runs on the user-interface thread.
class MessageDispatcher : public QObject {
    Q_OBJECT

public:
    static MessageDispatcher& instance();

    // Follows the widget's events and its destruction.
    void watch(QWidget* widget);

    // Through the hooks to the window's procedure, as SendMessageA does.
    LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Into the event queue; delivered later to the procedure if the window still exists.
    bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // DefWindowProcA's first step: when this message carries the Qt event being translated,
    // the window's own Qt handling runs now and true is returned.
    bool runOwnHandling(HWND hwnd, UINT message);
    // DefWindowProcA of WM_SYSCOMMAND / SC_CLOSE: sends WM_CLOSE, which takes over the close
    // event that the system command carried, if any.
    void sendClose(HWND hwnd);
    // DefWindowProcA of WM_CLOSE when no close event is in flight.
    void closeQuietly(QWidget* widget);

    // WM_DESTROY to the window and every window beneath it, parents first, then WM_NCDESTROY
    // children first; each handle dies after its WM_NCDESTROY.
    void destroyTree(HWND root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct Frame {
        HWND hwnd;
        UINT message;
        QEvent* event;     // the Qt event this message carries, or null
        bool delivered;    // the window's own Qt handling has run
        bool consumed;     // what that handling returned
    };
    struct Outcome {
        bool delivered = false;
        bool consumed = false;
    };

    MessageDispatcher();
    LRESULT dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, QEvent* event,
                     bool hooked, WPARAM sentByThread, Outcome* outcome);
    void onDestroyed(QObject* object);
    void collect(QWidget* widget, std::vector<HWND>& parentsFirst, std::vector<HWND>& childrenFirst);
    void unregister(HWND hwnd);

    std::vector<Frame> frames_;
    QPointer<QWidget> focus_;            // the focus widget as of the last change
    QWidget* quietClose_ = nullptr;
    int postedType_;
};

} // namespace velmora
