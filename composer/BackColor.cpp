/*
 * Recolours a widget by editing a copy of its current palette, so roles other than Window and
 * Button keep their colours.
 */
#include "composer/BackColor.h"

#include <QWidget>

namespace velmora {

void setBackColor(QWidget* widget, ColorValue color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    palette.setColor(QPalette::Button, toQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace velmora
