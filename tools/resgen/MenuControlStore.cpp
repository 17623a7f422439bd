/*
 * Writes the settings of a menu control into a PropertyBag, one named property at a time, and
 * returns its contents. Icons, keys and their count come from menuIcons(), so an entry added there
 * needs no change here.
 */
#include "tools/resgen/MenuControlStore.h"

#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "tools/resgen/MenuIcons.h"

namespace velmora::resgen {

QByteArray menuControlStore()
{
    const QList<MenuIcon> icons = menuIcons();
    // In the order the control writes them; SelectDisabled and BitmapSize keep their defaults.
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("BmpCount"), static_cast<int>(icons.size()));
    bag.WriteProperty(QStringLiteral("MenuLook"), 1, 0);
    for (qsizetype n = 0; n < icons.size(); ++n) {
        // The names count from 1, the list from 0: icons[0] becomes Bmp:1, Mask:1 and Key:1.
        const QString i = QString::number(n + 1);
        bag.WriteProperty(QStringLiteral("Bmp:") + i, QVariant::fromValue(PictureObject::fromImage(icons[n].picture)));
        bag.WriteProperty(QStringLiteral("Mask:") + i, static_cast<qint64>(kMenuIconMask), 0);
        bag.WriteProperty(QStringLiteral("Key:") + i, QLatin1Char('#') + icons[n].menuKey);
    }
    bag.WriteProperty(QStringLiteral("UseSystemFont"), false, true);
    StoredFont font;
    font.name = QStringLiteral("Tahoma");
    font.size = 8.25;
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(font));
    return bag.Contents();
}

} // namespace velmora::resgen
