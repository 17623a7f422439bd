#pragma once

#include "platform/controls/ImageList.h"

#include <QWidget>

class QLabel;
class QMainWindow;
class QPushButton;
class QTimer;

namespace velmora {

// The sheet shown while a message is being sent: white at opacity 200 of 255 over the composer
// window's inner area, a turning wheel and "Enviando...". A click closes it. It is a child of
// the window, not a top-level window: a translucent top-level window needs a compositing
// manager that many desktops lack.
class FrmProgress : public QWidget {
    Q_OBJECT
public:
    explicit FrmProgress(QMainWindow* owner);

    // Frame 1 into the picture, the owner's inner area covered.
    void Form_Load();

    QLabel* Image1() const { return m_image1; }
    QLabel* Label1() const { return m_label1; }
    QPushButton* CmdCancelar() const { return m_cmdCancelar; }
    QTimer* Timer1() const { return m_timer1; }
    ImageList& ImageList1() { return m_imageList1; }

    // Advances the wheel by one frame.
    void Timer1_Timer();
    int16_t frameCounter() const { return m_counter; }
    int shownFrame() const { return m_shownFrame; } // 1 to 12

Q_SIGNALS:
    // "Cancelar" was pressed; it is pressed once.
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showFrame(int number);
    void Form_Resize();

    QMainWindow* m_owner;
    QLabel* m_image1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
    QTimer* m_timer1 = nullptr;
    ImageList m_imageList1;
    int16_t m_counter = 0;
    int m_shownFrame = 0;
    bool m_pressed = false; // a click closes the sheet only when it began on it
};

} // namespace velmora
