/*
 * Forwards the toolbar's public functions to an inner window that holds the buttons, their state
 * and the image lists; this class keeps no copy. Its main work is translating numbers: indexes
 * count from 1 outside and from 0 in the inner window, so one is subtracted on the way in and
 * added on the way out, clicks included.
 */
#include "platform/controls/Toolbar.h"

#include "platform/controls/ImageList.h"
#include "platform/controls/ToolbarWindow.h"

#include <QResizeEvent>

namespace velmora {

Toolbar::Toolbar(QWidget* parent)
    : QWidget(parent)
    , m_window(new ToolbarWindow(this))
{
    // Created first, the inner window lies beneath the controls later placed on the toolbar.
    connect(m_window, &ToolbarWindow::buttonClicked, this, [this](int i) { Q_EMIT ButtonClick(i + 1); });
}

int Toolbar::addButton(const QString& key, const QString& caption, const QString& toolTip, uint8_t style)
{
    ToolbarButton b;
    b.key = key;
    b.caption = caption;
    b.toolTip = toolTip;
    b.style = style;
    return m_window->addButton(b) + 1;
}

int Toolbar::addSeparator(int width)
{
    ToolbarButton b;
    b.style = BTNS_SEP;
    // For a separator the image field carries the width, not an image index.
    b.image = width;
    return m_window->addButton(b) + 1;
}

int Toolbar::buttonCount() const
{
    return m_window->buttonCount();
}

ToolbarButton Toolbar::button(int index) const
{
    return m_window->buttonInfo(index - 1);
}

int Toolbar::buttonIndex(const QString& key) const
{
    // Separators have an empty key, so without this test an empty key would find the first of
    // them.
    if (key.isEmpty())
        return 0;
    for (int i = 0; i < m_window->buttonCount(); ++i) {
        if (m_window->buttonInfo(i).key == key)
            return i + 1;
    }
    return 0;
}

void Toolbar::setButtonImage(int index, const QString& imageKey)
{
    const ImageList* images = m_window->imageList();
    // Without an image list the index is -1, which means no image; the key is passed on all the
    // same.
    m_window->setButtonImage(index - 1, images ? images->indexOf(imageKey) : -1, imageKey);
}

bool Toolbar::buttonValue(int index) const
{
    return (button(index).state & TBSTATE_CHECKED) != 0;
}

void Toolbar::setButtonValue(int index, bool pressed)
{
    setStateBit(index, TBSTATE_CHECKED, pressed);
}

bool Toolbar::buttonEnabled(int index) const
{
    return (button(index).state & TBSTATE_ENABLED) != 0;
}

void Toolbar::setButtonEnabled(int index, bool enabled)
{
    setStateBit(index, TBSTATE_ENABLED, enabled);
}

bool Toolbar::buttonVisible(int index) const
{
    return (button(index).state & TBSTATE_HIDDEN) == 0;
}

void Toolbar::setButtonVisible(int index, bool visible)
{
    setStateBit(index, TBSTATE_HIDDEN, !visible);
}

QRect Toolbar::buttonRect(int index) const
{
    // The inner window reports the rectangle in its own coordinates, so its position is added to
    // get this control's.
    return m_window->itemRect(index - 1).translated(m_window->pos());
}

ImageList* Toolbar::imageList() const
{
    return m_window->imageList();
}

void Toolbar::setImageList(ImageList* images)
{
    m_window->setImageList(images);
}

void Toolbar::setStateBit(int index, uint8_t bit, bool on)
{
    // The state byte is written whole, so it is read first to keep the other bits: 0x04 (enabled)
    // with the checked bit set becomes 0x05, and clearing it gives 0x04 again.
    const uint8_t state = button(index).state;
    m_window->setButtonState(index - 1, on ? (state | bit) : (state & ~bit));
}

void Toolbar::resizeEvent(QResizeEvent* e)
{
    m_window->setGeometry(QRect(QPoint(0, 0), e->size()));
    QWidget::resizeEvent(e);
}

} // namespace velmora
