#pragma once

#include "popups/PersistentImage.h"

#include <QWidget>

namespace velmora {

class FrmSuperMenu;

// The picker's borderless window: it shows the picker's off-screen image and hands its pointer
// and activation events to the picker. It lives from the picker's load to its unload.
class SuperMenuWindow : public QWidget {
    Q_OBJECT

public:
    explicit SuperMenuWindow(FrmSuperMenu& picker);

    PersistentImage& canvas() { return m_canvas; }
    const PersistentImage& canvas() const { return m_canvas; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FrmSuperMenu& m_picker;
    PersistentImage m_canvas;
};

} // namespace velmora
