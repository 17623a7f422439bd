/*
 * Draws a combo-like box into an off-screen image, which paintEvent() copies to the screen.
 * DrawCombo() receives the look to show for the moment, while m_state holds what the owner has
 * set; mouse and timer handlers change only the former. A left press draws the pressed look and
 * raises DropDown, and an owner that wants the look to last sets the state to 2. Moves start a
 * timer that draws the normal look again after the pointer has left.
 */
#include "popups/CoolComboBox.h"

#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowQueries.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

namespace {

constexpr int kDefaultWidthTwips = 2955;
constexpr int kDefaultHeightTwips = 315;
constexpr int kButtonWidth = 16;
constexpr int kTimerInterval = 10;
constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kSkinAccent = 0x0099FF;
constexpr ColorValue kSkinButtonFace = 0xF8E4D8;

} // namespace

CoolComboBox::CoolComboBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // At 15 twips to the pixel this is 197 by 21 pixels.
    resize(twipsToPixels(kDefaultWidthTwips), twipsToPixels(kDefaultHeightTwips));
    // Named and parented as a design's timer control is, so that it can be found by its name.
    Timer1.setParent(this);
    // Having a parent does not lead to a second deletion: as a member, the timer is destroyed
    // before the QWidget base and takes itself off the parent's child list.
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &CoolComboBox::Timer1_Timer);
}

void CoolComboBox::setState(int32_t New_CbState)
{
    m_state = New_CbState;
    DrawCombo(m_state);
}

void CoolComboBox::setLookStyle(int32_t New_Style)
{
    m_style = New_Style;
    DrawCombo(m_state);
}

void CoolComboBox::setText(const QString& New_Text)
{
    m_text = New_Text;
    DrawCombo(m_state);
}

void CoolComboBox::DrawCombo(int32_t s)
{
    const int w = width();
    const int h = height();
    m_canvas.resize(w, h);
    const int textHeight = m_canvas.textHeight(m_text);
    // A stored state of 2 overrides the requested look, so hover, timer and resize redraws cannot
    // release a dropped box.
    if (m_state == 2)
        s = 2;

    const ColorValue accent = m_style == 0 ? systemColor(kColorHighlight) : kSkinAccent;
    ColorValue outline = kBackColor;
    ColorValue buttonFill = m_style == 0 ? systemColor(kColorButtonFace) : kSkinButtonFace;
    if (s == 1 || s == 2) {
        outline = m_style == 0 ? accent : kBlack;
        buttonFill = BlendColor(accent, kBackColor, s == 1 ? 100 : 150);
    }
    cMemDC& surface = m_canvas.surface();
    surface.Rectangle(0, 0, w, h, kBackColor, {}, outline);
    // Drawn after the field, so its left edge becomes the divider between text and arrow.
    surface.Rectangle(w - kButtonWidth, 0, w, h, buttonFill, {}, outline);

    // A downward triangle 5, 3 and 1 pixels wide around the button's middle.
    const int c = w - 8;
    // A line leaves out its end point, as in GDI. At width 197, c is 189 and the top row covers
    // 186 to 190.
    const int d = roundHalfEven(h / 2.0);
    surface.DrawLine(c - 3, d - 1, c + 2, d - 1, kBlack);
    surface.DrawLine(c - 2, d, c + 1, d, kBlack);
    surface.DrawLine(c - 1, d + 1, c, d + 1, kBlack);

    int left = 2;
    int top = roundHalfEven(d - textHeight / 2.0);
    int right = w - kButtonWidth;
    int bottom = h;
    surface.ForeColor(kBlack);
    surface.DrawText(m_text, left, top, right, bottom);
    update();
}

void CoolComboBox::showEvent(QShowEvent*)
{
    DrawCombo(0);
}

void CoolComboBox::resizeEvent(QResizeEvent*)
{
    DrawCombo(0);
}

void CoolComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas.image());
}

void CoolComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The stored state stays as it is; only the picture changes, and it does so before the handler
    // runs.
    DrawCombo(2);
    Q_EMIT DropDown();
}

void CoolComboBox::mouseMoveEvent(QMouseEvent* event)
{
    // Each move restarts the interval, so a tick comes only after the pointer has paused or left.
    Timer1.start(kTimerInterval);
    // While a button is held the pressed look stays.
    if (event->buttons() == Qt::NoButton)
        DrawCombo(1);
}

void CoolComboBox::mouseReleaseEvent(QMouseEvent*)
{
    DrawCombo(1);
}

void CoolComboBox::Timer1_Timer()
{
    POINT cursor;
    GetCursorPos(&cursor);
    // Over the box the timer simply keeps polling.
    if (WindowFromPoint(cursor) != hwndOf(this)) {
        Timer1.stop();
        DrawCombo(0);
    }
}

} // namespace velmora
