#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// A small PNG of one colour, as a web server or a file would hold it.
inline QByteArray pngBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0x3366cc);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
