/*
 * Keeps a row of buttons, places and paints them, and turns mouse input into button states and
 * clicks. relayout() measures the buttons and writes their rectangles, which hit testing,
 * tooltips, partial repaints and painting then read. The mouse handlers keep the hot and pressed
 * indexes and record a press as TBSTATE_PRESSED in the button's own state, so painting needs only
 * that state and the hot index. Changes to states, pictures, image lists or layout raise the
 * change count, by which an outside painter knows that what it kept is out of date.
 */
#include "platform/controls/ToolbarWindow.h"

#include "platform/controls/ImageList.h"
#include "platform/controls/ToolbarMessages.h"
#include "platform/core/Rounding.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"

#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <qdrawutil.h>

namespace velmora {

namespace {
bool buttonIsSeparator(const ToolbarButton& b)
{
    return b.style == BTNS_SEP;
}
bool buttonHidden(const ToolbarButton& b)
{
    return (b.state & TBSTATE_HIDDEN) != 0;
}
bool buttonEnabled(const ToolbarButton& b)
{
    return (b.state & TBSTATE_ENABLED) != 0;
}
int arrowWidth(const ToolbarButton& b)
{
    return b.style == BTNS_DROPDOWN ? ToolbarWindow::kDropDownArrowWidth : 0;
}
int buttonWidth(const ToolbarButton& b, int standard)
{
    // A separator's image field holds its width in pixels; 0 or less gives the default width.
    if (buttonIsSeparator(b))
        return b.image > 0 ? b.image : ToolbarWindow::kSeparatorWidth;
    return standard + arrowWidth(b);
}
} // namespace

ToolbarWindow::ToolbarWindow(QWidget* parent)
    : QWidget(parent)
{
    createWindowHandle(this, QByteArrayLiteral("ToolbarWindow32"), WS_CHILD, 0,
                       toolbarClassProcedure());
    // Without tracking, Qt sends move events only while a mouse button is held, and the hot button
    // could not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void ToolbarWindow::setToolbarStyle(uint32_t style)
{
    m_style = style;
    relayout();
}

// The reference may point into m_buttons, so don't hold it across addButton(), which can move the
// elements.
const ToolbarButton& ToolbarWindow::buttonInfo(int index) const
{
    // Asked for several times per button on every skinned repaint: no copy of its texts.
    static const ToolbarButton none;
    return index >= 0 && index < buttonCount() ? m_buttons.at(index) : none;
}

QRect ToolbarWindow::itemRect(int index) const
{
    return buttonInfo(index).rect;
}

// If several buttons share a command, the first one is found.
int ToolbarWindow::commandToIndex(int command) const
{
    for (int i = 0; i < buttonCount(); ++i) {
        if (m_buttons.at(i).command == command)
            return i;
    }
    return -1;
}

QString ToolbarWindow::buttonText(int command) const
{
    return buttonInfo(commandToIndex(command)).caption;
}

int ToolbarWindow::addButton(ToolbarButton button)
{
    if (button.command == 0)
        button.command = m_nextCommand;
    // Keeps the next free identifier above every command seen so far: after an explicit 40 the
    // next automatic one is 41, and a later explicit 5 leaves it at 41.
    m_nextCommand = std::max(m_nextCommand, button.command + 1);
    m_buttons.append(button);
    relayout();
    return buttonCount() - 1;
}

void ToolbarWindow::setButtonState(int index, uint8_t state)
{
    // An unchanged state stops here, so the mouse handler can call this on every move without a
    // repaint or a new change count.
    if (index < 0 || index >= buttonCount() || m_buttons[index].state == state)
        return;
    // XOR keeps the bits that differ. Only a switch of the hidden bit moves the other buttons; any
    // other change repaints just this one.
    const bool layoutChanges = ((m_buttons[index].state ^ state) & TBSTATE_HIDDEN) != 0;
    m_buttons[index].state = state;
    ++m_changes;
    if (layoutChanges)
        relayout();
    else
        update(m_buttons[index].rect);
}

void ToolbarWindow::setButtonImage(int index, int image, const QString& imageKey)
{
    if (index < 0 || index >= buttonCount())
        return;
    // The rectangles stay as they are. An ordinary button's size does not depend on which picture
    // it shows, but a separator's width does, and that takes effect at the next relayout().
    m_buttons[index].image = image;
    m_buttons[index].imageKey = imageKey;
    ++m_changes;
    update(m_buttons[index].rect);
}

void ToolbarWindow::setImageList(ImageList* images)
{
    // Only the pointer is kept and nothing here deletes it, so the list must outlive its use by
    // the toolbar. This list's picture size sets the button size, hence the new layout; the hot
    // and disabled lists need only a repaint.
    m_images = images;
    relayout();
}

void ToolbarWindow::setHotImageList(ImageList* images)
{
    m_hotImages = images;
    ++m_changes;
    update();
}

void ToolbarWindow::setDisabledImageList(ImageList* images)
{
    m_disabledImages = images;
    ++m_changes;
    update();
}

void ToolbarWindow::relayout()
{
    // Every button has the same size, the one its widest caption and the pictures need.
    const QSize image = m_images ? m_images->imageSize() : QSize(0, 0);
    int textWidth = 0;
    for (const ToolbarButton& b : std::as_const(m_buttons)) {
        // Hidden buttons are measured too, so hiding the one with the widest caption does not
        // shrink the rest.
        if (!buttonIsSeparator(b))
            textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(b.caption));
    }
    const int textHeight = textWidth > 0 ? fontMetrics().height() : 0;
    // With 16x16 pictures, a widest caption of 40 and a font height of 13, list style gives 67x23
    // (16+7+44 by 16+7); otherwise it is 46x37 (the larger of 23 and 46, by 16+7+14).
    if (m_style & TBSTYLE_LIST)
        m_buttonSize = QSize(image.width() + 7 + (textWidth > 0 ? textWidth + 4 : 0),
                             std::max(image.height(), textHeight) + 7);
    else
        m_buttonSize = QSize(std::max(image.width() + 7, textWidth > 0 ? textWidth + 6 : 0),
                             image.height() + 7 + (textHeight > 0 ? textHeight + 1 : 0));

    int x = 0;
    for (ToolbarButton& b : m_buttons) {
        // An empty rectangle contains no point, and x does not advance, so the following buttons
        // close the gap.
        if (buttonHidden(b)) {
            b.rect = QRect();
            continue;
        }
        const int width = buttonWidth(b, m_buttonSize.width());
        b.rect = QRect(x, kTopMargin, width, m_buttonSize.height());
        x += width;
    }
    ++m_changes;
    update();
}

int ToolbarWindow::buttonAt(const QPoint& pos) const
{
    for (int i = 0; i < buttonCount(); ++i) {
        const ToolbarButton& b = m_buttons.at(i);
        if (!buttonIsSeparator(b) && !buttonHidden(b) && buttonEnabled(b) && b.rect.contains(pos))
            return i;
    }
    return -1;
}

// The old index needs no range check because buttons are only ever appended. The change count
// stays put, since the hot button is not part of it.
void ToolbarWindow::setHot(int index)
{
    if (m_hot == index)
        return;
    if (m_hot >= 0)
        update(m_buttons.at(m_hot).rect);
    m_hot = index;
    if (m_hot >= 0)
        update(m_buttons.at(m_hot).rect);
}

bool ToolbarWindow::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int index = buttonAt(help->pos());
        const QString tip = index >= 0 ? m_buttons.at(index).toolTip : QString();
        // A tip with text implies a valid index, so the lookup in the else branch is in range. Qt
        // hides the tip once the pointer leaves the rectangle passed along.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, m_buttons.at(index).rect);
        return true;
    }
    return QWidget::event(e);
}

void ToolbarWindow::mouseMoveEvent(QMouseEvent* e)
{
    const int index = buttonAt(e->position().toPoint());
    setHot(index);
    if (m_pressed >= 0) {
        // The pressed look follows the pointer in and out of the pressed button.
        ToolbarButton& b = m_buttons[m_pressed];
        const uint8_t state = index == m_pressed ? (b.state | TBSTATE_PRESSED) : (b.state & ~TBSTATE_PRESSED);
        setButtonState(m_pressed, state);
    }
}

void ToolbarWindow::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = buttonAt(e->position().toPoint());
    if (m_pressed >= 0)
        setButtonState(m_pressed, m_buttons.at(m_pressed).state | TBSTATE_PRESSED);
}

void ToolbarWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_pressed < 0)
        return;
    const int index = m_pressed;
    // The press is ended and its look cleared before the signal goes out, so a slot finds the
    // toolbar settled even if it runs its own event loop.
    m_pressed = -1;
    setButtonState(index, m_buttons.at(index).state & ~TBSTATE_PRESSED);
    // A click counts only if the pointer is still on the pressed button and that button is still
    // enabled and visible; dragging off it cancels.
    if (buttonAt(e->position().toPoint()) == index)
        Q_EMIT buttonClicked(index);
}

void ToolbarWindow::leaveEvent(QEvent* e)
{
    setHot(-1);
    QWidget::leaveEvent(e);
}

void ToolbarWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        relayout();
    QWidget::changeEvent(e);
}

void ToolbarWindow::paintEvent(QPaintEvent*)
{
    // Flat: the parent's background shows through; only the buttons are drawn.
    QPainter painter(this);
    for (int i = 0; i < buttonCount(); ++i) {
        const ToolbarButton& b = m_buttons.at(i);
        if (!buttonHidden(b))
            paintButton(painter, b, i == m_hot);
    }
}

void ToolbarWindow::paintButton(QPainter& painter, const ToolbarButton& b, bool hot) const
{
    if (buttonIsSeparator(b)) {
        const QRect r = b.rect;
        // Centres a two-pixel groove: for a separator at 54 that is 8 wide, the dark line is at 57
        // and the light one at 58.
        const int x = r.left() + r.width() / 2 - 1;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(x, r.top() + 2, x, r.bottom() - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(x + 1, r.top() + 2, x + 1, r.bottom() - 2);
        return;
    }
    // Checked and pressed look alike, and the sunken panel takes precedence over the raised hot
    // one.
    const bool down = (b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    const bool enabled = buttonEnabled(b);
    if (down)
        qDrawShadePanel(&painter, b.rect, palette(), true, 1);
    else if (hot && enabled)
        qDrawShadePanel(&painter, b.rect, palette(), false, 1);

    // The picture and the caption stand left of a drop-down's arrow part.
    const QRect r = b.rect.adjusted(0, 0, -arrowWidth(b), 0);
    if (arrowWidth(b) > 0) {
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(r.right() + 1, b.rect.top(), arrowWidth(b), b.rect.height());
        // initFrom() copies the state of the whole widget, so a disabled button in an enabled
        // toolbar has to be greyed here.
        if (!enabled)
            arrow.state &= ~QStyle::State_Enabled;
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }

    const int shift = down ? 1 : 0;
    const QSize image = m_images ? m_images->imageSize() : QSize(0, 0);
    const bool list = (m_style & TBSTYLE_LIST) != 0;
    // The halves go to the even number: a 16 high picture in a 23 high button leaves 7, and 3.5
    // becomes 4.
    const QPoint imageAt = list
        ? QPoint(r.left() + 3 + shift, r.top() + roundHalfEven((r.height() - image.height()) / 2.0) + shift)
        : QPoint(r.left() + roundHalfEven((r.width() - image.width()) / 2.0) + shift, r.top() + 3 + shift);

    ImageList* source = enabled ? (hot && m_hotImages ? m_hotImages : m_images)
                                : (m_disabledImages ? m_disabledImages : m_images);
    // The index is checked against the chosen list. If that list is too short, no picture is
    // drawn, without falling back to the normal one.
    if (source && b.image >= 0 && b.image < source->count()) {
        // With no separate disabled list, the style makes a greyed picture from the normal one.
        if (!enabled && source == m_images) {
            QStyleOption option;
            option.initFrom(this);
            const QPixmap normal = QPixmap::fromImage(m_images->image(b.image));
            painter.drawPixmap(imageAt, style()->generatedIconPixmap(QIcon::Disabled, normal, &option));
        } else {
            source->draw(painter, b.image, imageAt.x(), imageAt.y());
        }
    }

    if (b.caption.isEmpty())
        return;
    painter.setPen(palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    // imageAt already contains the pressed shift in both directions, so each branch adds it only
    // to the coordinate that comes from r.
    if (list) {
        const QRect text(imageAt.x() + image.width() + 2, r.top() + shift, r.right() - imageAt.x() - image.width() - 2, r.height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, b.caption);
    } else {
        const QRect text(r.left() + shift, imageAt.y() + image.height() + 1, r.width(), fontMetrics().height());
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, b.caption);
    }
}

} // namespace velmora
