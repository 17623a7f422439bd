#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace velmora {

// The pictures and the template embedded in the executable. A missing resource gives a null
// image or an empty array.
QImage iconResource(int number);                 // toolbar icons 101-123, 16 x 16
QImage bitmapResource(const QString& name);      // "BITMAP_0", "BITMAP_1": the toolbar skins
QByteArray htmlResource(const QString& name);    // "HTML_0": the blank message template
QImage statusStripPicture();                     // 2 x 23: blue column, grey column
QVector<QImage> wheelFrames();                   // the 12 frames of the sending wheel, in order
QImage applicationIcon();
// The stored properties of a form's control ("ctxHookMenu1", "ButtonOffice1(0)"), in the
// property store format (PropertyBag): the user's own copy when there is one, else the embedded
// ones; or those of the folder given to setPropertyStoreFolder.
QByteArray propertyStoreResource(const QString& control);
// Where the user's own copy of a control's store is kept, and read from at start when present:
// $XDG_CONFIG_HOME/velmora/<control>.props (usually ~/.config/velmora).
QString userPropertyStorePath(const QString& control);
// The embedded store alone, whatever copy the user has.
QByteArray embeddedPropertyStore(const QString& control);
// The menus of a form's design ("Form1"), in the menu design format (menus/MenuDesign.h).
QByteArray formMenusResource(const QString& form);
// Forms built from now on read their controls' stored properties from this folder of "*.props"
// files (an edited copy, say) instead of the embedded ones; an empty path goes back to those.
void setPropertyStoreFolder(const QString& folder);

} // namespace velmora
