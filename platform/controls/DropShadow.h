#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace velmora {

// The window system's drop shadow of a top-level window whose class has CS_DROPSHADOW, where
// no compositing manager draws one (an X server without one, Xvfb): a window of its own just
// beneath the shadowed one, 3 pixels wider and taller, showing the screen as it was before the
// window appeared with the soft shadow of the menus drawn over it. Where the screen cannot be
// read, or a compositor draws shadows, it never shows.
class DropShadow : public QWidget {
    Q_OBJECT

public:
    // Follows the window's showing and hiding; the window is placed before it shows.
    explicit DropShadow(QWidget* shadowed);

    // The shadow's picture for a window of `size` over `beneath`, the screen under the window
    // and its shadow ((size + 3) x (size + 3) pixels).
    static QImage picture(const QImage& beneath, QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showBeneath();

    QPointer<QWidget> m_shadowed;
    QImage m_picture;
};

} // namespace velmora
