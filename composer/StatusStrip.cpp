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

void StatusStrip::setText(const QString& text)
{
    m_text = text;
    setToolTip(text);
    update();
}

void StatusStrip::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    if (!m_picture.isNull()) {
        const int column = m_blueSkin->isChecked() ? 0 : 1;
        painter.drawImage(rect(), m_picture, QRect(column, 0, 1, m_picture.height()));
    }
    if (m_text.isEmpty())
        return;
    constexpr int kMargin = 6;
    const QRect line = rect().adjusted(kMargin, 0, -kMargin, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_text, Qt::ElideRight, line.width()));
}

} // namespace velmora
