#pragma once

#include "platform/core/Color.h"
#include "popups/PersistentImage.h"

#include <QString>
#include <QTimer>
#include <QWidget>

namespace velmora {

// A small owner-drawn box in the look of a drop-down combo box: a text field with a narrow
// arrow button at its right end. It holds no list: a left-button press raises DropDown, and
// the owner opens a picker and writes the pick back into Text.
class CoolComboBox : public QWidget {
    Q_OBJECT

public:
    static constexpr ColorValue kBackColor = 0xFFFFFF;

    explicit CoolComboBox(QWidget* parent = nullptr);

    // 0 normal, 1 hot, 2 pressed or dropped; while 2 the box is always drawn pressed.
    int32_t State() const { return m_state; }
    void setState(int32_t New_CbState);
    // 0: system colours; any other value: the blue skin's. Named apart from QWidget::setStyle,
    // which takes a QStyle.
    int32_t LookStyle() const { return m_style; }
    void setLookStyle(int32_t New_Style);
    QString Text() const { return m_text; }
    void setText(const QString& New_Text);

    // The off-screen image the box repaints itself from.
    const QImage& image() const { return m_canvas.image(); }

Q_SIGNALS:
    // Raised on a left-button press once the box is drawn pressed; handlers may open a modal
    // picker before they return.
    void DropDown();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawCombo(int32_t s);
    void Timer1_Timer();

    PersistentImage m_canvas;
    QTimer Timer1;
    int32_t m_state = 0;
    int32_t m_style = 0;
    QString m_text;
};

} // namespace velmora
