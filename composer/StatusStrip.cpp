/*
 * Paints a strip by stretching one pixel column of a picture over the widget, with optional text
 * on top. followSkinItem must supply the menu item before the first paint, since its check mark
 * picks the column.
 */
#include "composer/StatusStrip.h"

#include "platform/core/Resources.h"

#include <QAction>
#include <QPainter>

namespace velmora {

StatusStrip::StatusStrip(QWidget* parent)
    : QWidget(parent)
    , m_picture(statusStripPicture())
{
}

void StatusStrip::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    if (m_picture.isNull())
        return;
    const int column = m_blueSkin->isChecked() ? 0 : 1;
    QPainter painter(this);
    painter.drawImage(rect(), m_picture, QRect(column, 0, 1, m_picture.height()));
    if (!m_text.isEmpty())
        painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

void StatusStrip::setText(const QString& text)
{
    m_text = text;
    update();
}

} // namespace velmora
