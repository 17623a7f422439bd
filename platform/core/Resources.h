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
// The stored properties of a form's control, in the property store format (PropertyBag).
QByteArray propertyStoreResource(const QString& control);

} // namespace velmora
