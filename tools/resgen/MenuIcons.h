#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace velmora::resgen {

// The mask colour of the menu icons: their background.
constexpr unsigned kMenuIconMask = 0xFF00FF;

struct MenuIcon {
    QString menuKey;  // the menu control the icon belongs to
    QImage picture;   // 16 x 16 RGB32, magenta where the menu shows through
};

// The icons of the composer's menu control, in the order it holds them: the file menu's "Nuevo",
// "Configurar Impresora", "Vista previa", "Imprimir", "Salir"; the attachments menu's "Abrir",
// "Adjuntar", "Eliminar", "Propiedades"; the edit menu's "Cortar", "Copiar", "Pegar", "Eliminar",
// "Deshacer", "Rehacer", "Buscar", "Propiedades"; the background menu's "Imagen", "Color". Where
// a toolbar button shows the same command its picture is used.
QList<MenuIcon> menuIcons();

} // namespace velmora::resgen
