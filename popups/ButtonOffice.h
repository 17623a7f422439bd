#pragma once

#include "platform/core/Color.h"
#include "popups/PersistentImage.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace velmora {

class PictureObject;
class PropertyBag;

// An owner-drawn push button in the Office look: flat when idle, framed and filled under the
// pointer, darker while pressed, with an optional picture left of the caption. LookStyle 1 is the
// warm gradient look, any other value the flat blue one.
class ButtonOffice : public QWidget {
    Q_OBJECT

public:
    static constexpr ColorValue kDefaultBackColor = 0xD8E9EC;

    // Starts with the caption "Boton1".
    explicit ButtonOffice(QWidget* parent = nullptr);
    ~ButtonOffice() override;

    // Stored as "Style"; named apart from QWidget::setStyle, which takes a QStyle.
    int32_t LookStyle() const { return m_style; }
    void setLookStyle(int32_t New_Style);
    // Kept and saved only: a button that is not Enabled still takes the pointer and clicks.
    bool Enabled() const { return m_enabled; }
    void setEnabledProperty(bool New_Value);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& New_Caption);
    // A bitmap or an icon; other kinds of picture are not drawn.
    std::shared_ptr<PictureObject> Picture() const { return m_picture; }
    void setPicture(std::shared_ptr<PictureObject> New_Picture);
    ColorValue BackColor() const { return m_backColor; }
    void setBackColor(ColorValue New_BackColor);

    // The stored properties, in the order Style, Enabled, Caption, Picture, BackColor, each
    // only when it differs from its default, and read back with it; a value that cannot be
    // read gives the default.
    void WriteProperties(PropertyBag& PropBag) const;
    void ReadProperties(const PropertyBag& PropBag);

    // 0 idle, 1 hot, 2 pressed.
    int drawnState() const { return m_state; }
    // The off-screen image the button repaints itself from.
    const QImage& image() const { return m_canvas.image(); }

Q_SIGNALS:
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X and Y in pixels.
    void MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Click();
    // A property was written: the stored state changed (its name as stored).
    void propertyChanged(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawButton();
    void DrawGradient(ColorValue first, ColorValue second);
    void DrawPicture(int x, int y, int width, int height, bool shadow);
    bool IsMouseOver() const;
    void Timer1_Timer();
    void setState(int state);

    PersistentImage m_canvas;
    QTimer Timer1;
    int m_state = 0;
    int32_t m_style = 0;
    bool m_enabled = true;
    QString m_caption;
    std::shared_ptr<PictureObject> m_picture;
    ColorValue m_backColor = kDefaultBackColor;
};

} // namespace velmora
