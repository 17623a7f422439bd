#pragma once

#include "platform/win/WindowRecord.h"

#include <QHash>
#include <memory>
#include <vector>

class QObject;

namespace velmora {

// The table of live window handles. Handles are never reused within a run, so a stale handle
// simply finds nothing. Records keep their address until they are removed.
class WindowRegistry {
public:
    static WindowRegistry& instance();

    // The handle of the screen as a whole; it has no widget.
    static constexpr HWND kDesktopHandle = 0x10000;

    WindowRecord* find(HWND hwnd);
    WindowRecord* findWidget(const QObject* widget);
    WindowRecord& add(QWidget* widget, WNDPROC classProcedure, DWORD style, DWORD exStyle);
    // The widget is gone but its handle may live on until WM_NCDESTROY.
    void forgetWidget(const QObject* widget);
    void remove(HWND hwnd);
    std::vector<HWND> handles() const;

private:
    WindowRegistry() = default;

    static constexpr HWND kFirstHandle = kDesktopHandle + 4;

    // Handles are handed out in steps of 4 and never reused: a handle's record sits at its
    // number's place, found without hashing (every message looks its window up).
    std::vector<std::unique_ptr<WindowRecord>> records_;
    QHash<const QObject*, HWND> byWidget_;
    HWND next_ = kFirstHandle;
};

} // namespace velmora
