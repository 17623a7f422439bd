/*
 * Paints a push button into an off-screen image and lets mouse events and a polling timer move it
 * between idle, hot and pressed. Most setters, and setState(), store a value and then call
 * DrawButton(), which rebuilds the whole image and requests a repaint; setEnabledProperty() skips
 * this because nothing drawn depends on it. paintEvent() only copies the finished image. The mouse
 * handlers raise their signal before they change the state, while Click follows once the state has
 * settled.
 */
#include "popups/ButtonOffice.h"

#include "drawing/StoredPicture.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Shapes.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowQueries.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace velmora {

using namespace gdi;

namespace {

constexpr int kTimerInterval = 10;
constexpr ColorValue kBlack = 0x000000;
// Red is the low byte and blue the high one, as in a Win32 COLORREF, which makes 0x800000 a dark
// blue.
constexpr ColorValue kNavy = 0x800000;

struct StateLook {
    ColorValue first;   // gradient top, or the flat fill
    ColorValue second;  // gradient bottom (gradient look only)
    ColorValue outline;
};

// Hot and pressed, for the gradient look and the flat look.
constexpr StateLook kGradientLooks[] = {{0xD6FBFF, 0x94D3FF, kNavy}, {0x4A8CFE, 0x8ED2FF, kNavy}};
// Both tables are indexed by m_state - 1: hot is entry 0 and pressed is entry 1. Idle has no
// entry, so it must be handled before the lookup.
constexpr StateLook kFlatLooks[] = {{0xEED2C1, 0, 0xC56A31}, {0xE2B598, 0, 0x6F4B4B}};

// The codes are bits that add up: left and right held together give 3.
int16_t buttonCode(Qt::MouseButtons buttons)
{
    int16_t code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int16_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    int16_t code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// The arguments the mouse events carry, taken from a Qt mouse event.
struct MouseArgs {
    // Press and release pass the one button that changed, moves pass the whole set still held. The
    // signals take non-const references, so the values need a named object to live in; what a
    // handler writes there is not read back.
    MouseArgs(const QMouseEvent* event, Qt::MouseButtons buttons)
        : button(buttonCode(buttons)), shift(shiftCode(event->modifiers())),
          x(static_cast<float>(event->position().x())), y(static_cast<float>(event->position().y()))
    {
    }
    int16_t button;
    int16_t shift;
    float x;
    float y;
};

} // namespace

ButtonOffice::ButtonOffice(QWidget* parent)
    : QWidget(parent)
    , m_caption(QStringLiteral("Boton1"))
{
    // DrawButton() covers the full widget area, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the hot state would never
    // start on a plain hover.
    setMouseTracking(true);
    connect(&Timer1, &QTimer::timeout, this, &ButtonOffice::Timer1_Timer);
}

ButtonOffice::~ButtonOffice() = default;

void ButtonOffice::setLookStyle(int32_t New_Style)
{
    m_style = New_Style;
    // The signal goes out before the redraw, so a handler that reads image() here still gets the
    // previous look. The other redrawing setters keep the same order.
    Q_EMIT propertyChanged(QStringLiteral("Style"));
    DrawButton();
}

void ButtonOffice::setEnabledProperty(bool New_Value)
{
    m_enabled = New_Value;
    Q_EMIT propertyChanged(QStringLiteral("Enabled"));
}

void ButtonOffice::setCaption(const QString& New_Caption)
{
    m_caption = New_Caption;
    Q_EMIT propertyChanged(QStringLiteral("Caption"));
    DrawButton();
}

void ButtonOffice::setPicture(std::shared_ptr<PictureObject> New_Picture)
{
    m_picture = std::move(New_Picture);
    Q_EMIT propertyChanged(QStringLiteral("Picture"));
    DrawButton();
}

void ButtonOffice::setBackColor(ColorValue New_BackColor)
{
    m_backColor = New_BackColor;
    Q_EMIT propertyChanged(QStringLiteral("BackColor"));
    DrawButton();
}

void ButtonOffice::WriteProperties(PropertyBag& PropBag) const
{
    PropBag.WriteProperty(QStringLiteral("Style"), m_style, 0);
    PropBag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    // The default is the empty string, not the constructor's caption. An untouched button
    // therefore still stores "Boton1", and a bag without the entry reads back as an empty caption.
    PropBag.WriteProperty(QStringLiteral("Caption"), m_caption, QString());
    PropBag.WriteProperty(QStringLiteral("Picture"), storedPicture(m_picture));
    PropBag.WriteProperty(QStringLiteral("BackColor"), static_cast<qint64>(m_backColor),
                          static_cast<qint64>(kDefaultBackColor));
}

// Assigns the members directly, so loading raises no propertyChanged, and draws once at the end
// instead of once per property.
void ButtonOffice::ReadProperties(const PropertyBag& PropBag)
{
    const auto whole = [&PropBag](const QString& name, qint64 defaultValue) {
        const QVariant value = PropBag.ReadProperty(name, defaultValue);
        // A value of another type falls back to the default rather than being converted.
        return value.metaType().id() == QMetaType::LongLong ? value.toLongLong() : defaultValue;
    };
    m_style = static_cast<int32_t>(whole(QStringLiteral("Style"), 0));
    // The default of -1 stands for true: any non-zero number enables, only 0 disables.
    m_enabled = whole(QStringLiteral("Enabled"), -1) != 0;
    const QVariant caption = PropBag.ReadProperty(QStringLiteral("Caption"), QString());
    m_caption = caption.metaType().id() == QMetaType::QString ? caption.toString() : QString();
    m_picture = pictureFromStore(PropBag.ReadProperty(QStringLiteral("Picture")));
    m_backColor = static_cast<ColorValue>(whole(QStringLiteral("BackColor"), kDefaultBackColor));
    DrawButton();
}

// The state must be 0, 1 or 2, because DrawButton() uses it less one as a table index.
void ButtonOffice::setState(int state)
{
    m_state = state;
    DrawButton();
}

void ButtonOffice::DrawButton()
{
    const int w = width();
    const int h = height();
    // The canvas takes the widget's current size before anything is drawn, so show and resize
    // events need only call this method.
    m_canvas.resize(w, h);
    const HDC hdc = m_canvas.hdc();
    const int th = m_canvas.textHeight(m_caption);

    const RECT all{0, 0, w, h};
    if (m_state == 0) {
        const HBRUSH back = CreateSolidBrush(translateColor(m_backColor));
        FillRect(hdc, all, back);
        DeleteObject(back);
    } else if (m_style == 1) {
        const StateLook& look = kGradientLooks[m_state - 1];
        // The gradient fills every row from edge to edge, so the frame has to come after it. The
        // null brush then keeps Rectangle() from painting over the gradient inside.
        DrawGradient(look.first, look.second);
        const HPEN pen = CreatePen(PS_SOLID, 1, look.outline);
        const HPEN oldPen = SelectObject(hdc, pen);
        const HBRUSH oldBrush = SelectObject(hdc, HBRUSH(GetStockObject(NULL_BRUSH)));
        Rectangle(hdc, 0, 0, w, h);
        // The old pen goes back first, since a GDI object must not be deleted while it is selected
        // into a device context.
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(pen);
    } else {
        const StateLook& look = kFlatLooks[m_state - 1];
        m_canvas.surface().Rectangle(0, 0, w, h, look.first, {}, look.outline);
    }

    // The vertical middle, shared by picture and caption. At height 22 it is 11, so a picture 16
    // pixels high starts at 3, or at 1 when raised.
    const int d = roundHalfEven(h / 2.0);
    int pw = 0;
    if (m_picture) {
        pw = himetricToPixels(m_picture->width());
        const int ph = himetricToPixels(m_picture->height());
        if (m_state == 1) {
            // A shadow below and a picture raised by two pixels.
            DrawPicture(6, roundHalfEven(d - ph / 2.0), pw, ph, true);
            DrawPicture(4, roundHalfEven(d - ph / 2.0 - 2), pw, ph, false);
        } else {
            DrawPicture(6, roundHalfEven(d - ph / 2.0), pw, ph, false);
        }
    }
    // A picture 16 pixels wide puts the caption at 26, clear of the picture's right edge at 22;
    // with no picture it starts at 10.
    int left = pw + 10;
    int top = roundHalfEven(d - th / 2.0);
    int right = w;
    int bottom = h;
    m_canvas.surface().ForeColor(kBlack);
    m_canvas.surface().DrawText(m_caption, left, top, right, bottom);
    update();
}

void ButtonOffice::DrawGradient(ColorValue first, ColorValue second)
{
    const ColorValue a = translateColor(first);
    const ColorValue b = translateColor(second);
    const int w = width();
    const int h = height();
    const int from[] = {redOf(a), greenOf(a), blueOf(a)};
    const int to[] = {redOf(b), greenOf(b), blueOf(b)};
    int step[3] = {0, 0, 0};
    int current[3] = {from[0], from[1], from[2]};
    // Each channel moves by a whole number per row, so the last row can miss the second colour.
    // Green from 251 to 211 over 23 rows steps by 40 / 22, rounded to 2, and ends at 207; over 101
    // rows the step rounds to 0 and green stays put. A single row keeps step 0, which avoids
    // dividing by zero.
    for (int c = 0; c < 3; ++c) {
        if (h > 1)
            step[c] = roundHalfEven(static_cast<double>(from[c] - to[c]) / (h - 1));
    }
    for (int y = 0; y < h; ++y) {
        m_canvas.surface().DrawLine(0, y, w, y,
                      rgbValue(std::clamp(current[0], 0, 255), std::clamp(current[1], 0, 255),
                               std::clamp(current[2], 0, 255)));
        for (int c = 0; c < 3; ++c)
            current[c] -= step[c];
    }
}

void ButtonOffice::DrawPicture(int x, int y, int width, int height, bool shadow)
{
    // Needs a picture to be set, which DrawButton() checks. Other kinds draw nothing, yet their
    // width still shifts the caption.
    UINT type = 0;
    if (m_picture->type() == PictureObject::Bitmap)
        type = DST_BITMAP;
    else if (m_picture->type() == PictureObject::Icon)
        type = DST_ICON;
    else
        return;
    if (shadow) {
        const HBRUSH brush = CreateSolidBrush(
            BlendColor(systemColor(kColorHighlight), systemColor(kColorButtonShadow), 10));
        // DSS_MONO draws the picture's shape in the brush's colour, which turns it into a shadow.
        DrawStateA(m_canvas.hdc(), brush, m_picture->handle(), x, y, width, height, type | DSS_MONO);
        DeleteObject(brush);
    } else {
        DrawStateA(m_canvas.hdc(), {}, m_picture->handle(), x, y, width, height, type);
    }
}

// Asks which window lies under the real cursor instead of testing the widget's rectangle, so a
// window covering the button counts as being off it.
bool ButtonOffice::IsMouseOver() const
{
    POINT cursor;
    GetCursorPos(&cursor);
    return WindowFromPoint(cursor) == hwndOf(const_cast<ButtonOffice*>(this));
}

void ButtonOffice::Timer1_Timer()
{
    // A pressed button is left alone and the timer keeps running, so the check resumes once the
    // state changes.
    if (!IsMouseOver() && m_state != 2) {
        Timer1.stop();
        setState(0);
    }
}

void ButtonOffice::showEvent(QShowEvent*)
{
    DrawButton();
}

void ButtonOffice::resizeEvent(QResizeEvent*)
{
    DrawButton();
}

void ButtonOffice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas.image());
}

void ButtonOffice::mousePressEvent(QMouseEvent* event)
{
    MouseArgs args(event, event->button());
    Q_EMIT MouseDown(args.button, args.shift, args.x, args.y);
    if (event->button() == Qt::LeftButton)
        setState(2);
}

void ButtonOffice::mouseMoveEvent(QMouseEvent* event)
{
    MouseArgs args(event, event->buttons());
    Q_EMIT MouseMove(args.button, args.shift, args.x, args.y);
    if (event->buttons() == Qt::NoButton) {
        // Only the change into hot starts the timer and redraws; further moves over a hot button
        // cost nothing.
        if (m_state != 1) {
            Timer1.start(kTimerInterval);
            setState(1);
        }
    } else if (event->buttons() & Qt::LeftButton) {
        // Dragged off while held, the button pops out.
        Timer1.stop();
        // With the timer stopped, state 1 can last while the pointer is off the button; a tick
        // there would turn it idle.
        setState(IsMouseOver() ? 2 : 1);
    }
}

void ButtonOffice::mouseReleaseEvent(QMouseEvent* event)
{
    MouseArgs args(event, event->button());
    Q_EMIT MouseUp(args.button, args.shift, args.x, args.y);
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends the release to the widget that took the press, even from outside it, so the
    // position decides whether this is a click.
    if (IsMouseOver()) {
        // Set before Click, so handlers find the button already out of its pressed look.
        setState(1);
        Q_EMIT Click();
    } else {
        setState(0);
    }
}

} // namespace velmora
