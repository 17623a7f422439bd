/*
 * Paints a fixed set of small faces in code and returns them with their file names. Each face is a
 * row in a table that picks eyes, a mouth, a skin colour and an optional tear; drawFace() paints
 * the disc first and then the features over it. The eye and mouth painters share one QPainter and
 * leave its pen and brush changed, so each sets its own before drawing.
 */
#include "tools/resgen/Emoticons.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::resgen {

namespace {

const QColor kInk(0x30, 0x20, 0x10);
const QColor kFace(0xFF, 0xD8, 0x3A);
const QColor kRim(0xB0, 0x80, 0x00);

enum class Eyes { Dots, Wink, Closed, Wide, Glasses, Hearts, Angry };
enum class Mouth { Smile, Grin, Sad, Open, Flat, Tongue, Kiss, Wavy };

// One table row of emoticons(); skin is the outer colour of the shading, from which the highlight
// is derived.
struct Face {
    const char* fileName;
    Eyes eyes;
    Mouth mouth;
    QColor skin;
    bool tear;
};

// The centre, 9.5 for a size of 19. Positions follow it, but radii and pen widths are fixed, so a
// larger size would move the face without scaling it.
constexpr double kC = kEmoticonSize / 2.0;

QPen roundPen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void heart(QPainter& p, QPointF at, double size)
{
    QPainterPath path;
    path.moveTo(at.x(), at.y() + size * 0.8);
    path.cubicTo(at.x() - size * 1.4, at.y() - size * 0.2, at.x() - size * 0.5, at.y() - size * 1.1,
                 at.x(), at.y() - size * 0.3);
    path.cubicTo(at.x() + size * 0.5, at.y() - size * 1.1, at.x() + size * 1.4, at.y() - size * 0.2,
                 at.x(), at.y() + size * 0.8);
    p.fillPath(path, QColor(0xE0, 0x20, 0x30));
}

void drawEyes(QPainter& p, Eyes eyes)
{
    const QPointF left(kC - 3.2, kC - 2.2);
    const QPointF right(kC + 3.2, kC - 2.2);
    // Filled ink without an outline is the starting state; the cases that need strokes set a pen
    // themselves.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    switch (eyes) {
    case Eyes::Dots:
        p.drawEllipse(left, 1.1, 1.6);
        p.drawEllipse(right, 1.1, 1.6);
        break;
    case Eyes::Wink:
        p.drawEllipse(left, 1.1, 1.6);
        p.setPen(roundPen(kInk, 1.2));
        p.drawLine(right + QPointF(-1.4, 0.3), right + QPointF(1.4, 0.3));
        break;
    case Eyes::Closed:
        p.setPen(roundPen(kInk, 1.2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, counter-clockwise, so
        // 0 to 180 * 16 is the upper half: an eye arched upwards.
        p.drawArc(QRectF(left.x() - 1.6, left.y() - 0.8, 3.2, 2.6), 0, 180 * 16);
        p.drawArc(QRectF(right.x() - 1.6, right.y() - 0.8, 3.2, 2.6), 0, 180 * 16);
        break;
    case Eyes::Wide:
        p.setBrush(Qt::white);
        p.setPen(roundPen(kInk, 0.8));
        p.drawEllipse(left, 1.8, 2.2);
        p.drawEllipse(right, 1.8, 2.2);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(left, 0.8, 0.9);
        p.drawEllipse(right, 0.8, 0.9);
        break;
    case Eyes::Glasses:
        // The lenses mirror each other about the centre: 3.7 to 8.3 and 10.7 to 15.3. The bar
        // below bridges the gap and sticks out on both sides; its ends are fixed numbers that do
        // not follow kC.
        p.drawRoundedRect(QRectF(left.x() - 2.6, left.y() - 1.6, 4.6, 3.2), 1, 1);
        p.drawRoundedRect(QRectF(right.x() - 2.0, right.y() - 1.6, 4.6, 3.2), 1, 1);
        p.setPen(roundPen(kInk, 0.9));
        p.drawLine(QPointF(2.5, left.y() - 1), QPointF(16.5, right.y() - 1));
        break;
    case Eyes::Hearts:
        heart(p, left, 1.9);
        heart(p, right, 1.9);
        break;
    case Eyes::Angry:
        p.drawEllipse(left + QPointF(0, 0.6), 1.1, 1.2);
        p.drawEllipse(right + QPointF(0, 0.6), 1.1, 1.2);
        p.setPen(roundPen(kInk, 1.2));
        // y grows downwards, so each brow drops from its outer end towards the nose.
        p.drawLine(left + QPointF(-1.8, -2.2), left + QPointF(1.4, -0.9));
        p.drawLine(right + QPointF(1.8, -2.2), right + QPointF(-1.4, -0.9));
        break;
    }
}

void drawMouth(QPainter& p, Mouth mouth)
{
    p.setPen(roundPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (mouth) {
    case Mouth::Smile:
        path.moveTo(kC - 4.2, kC + 2);
        // A quadratic curve gets only halfway to its control point: with ends at kC + 2 and the
        // control at kC + 6.5, the lowest point is kC + 4.25.
        path.quadTo(kC, kC + 6.5, kC + 4.2, kC + 2);
        p.drawPath(path);
        break;
    case Mouth::Grin:
        path.moveTo(kC - 4.5, kC + 1.5);
        path.lineTo(kC + 4.5, kC + 1.5);
        path.quadTo(kC + 4.5, kC + 6.5, kC, kC + 6.5);
        path.quadTo(kC - 4.5, kC + 6.5, kC - 4.5, kC + 1.5);
        p.setBrush(Qt::white);
        p.drawPath(path);
        break;
    case Mouth::Sad:
        path.moveTo(kC - 3.8, kC + 5.2);
        // The control point lies above the ends here, which turns the curve into a frown.
        path.quadTo(kC, kC + 1.2, kC + 3.8, kC + 5.2);
        p.drawPath(path);
        break;
    case Mouth::Open:
        p.setBrush(QColor(0x80, 0x20, 0x20));
        p.drawEllipse(QPointF(kC, kC + 4), 2, 2.4);
        break;
    case Mouth::Flat:
        p.drawLine(QPointF(kC - 3.5, kC + 4), QPointF(kC + 3.5, kC + 4));
        break;
    case Mouth::Tongue:
        path.moveTo(kC - 4, kC + 2.5);
        path.quadTo(kC, kC + 5.5, kC + 4, kC + 2.5);
        p.drawPath(path);
        // The tongue comes after the lip line so that it covers part of it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0x50, 0x60));
        p.drawEllipse(QPointF(kC + 1.2, kC + 5.3), 1.8, 1.8);
        break;
    case Mouth::Kiss:
        p.setBrush(QColor(0xE0, 0x20, 0x30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(kC, kC + 4), 1.6, 1.4);
        heart(p, QPointF(kC + 5.2, kC + 3.2), 1.4);
        break;
    case Mouth::Wavy:
        path.moveTo(kC - 4, kC + 4.5);
        path.cubicTo(kC - 2, kC + 2.5, kC - 1, kC + 6, kC + 1, kC + 4.2);
        path.cubicTo(kC + 2, kC + 3.2, kC + 3, kC + 3.5, kC + 4, kC + 4);
        p.drawPath(path);
        break;
    }
}

QImage drawFace(const Face& face)
{
    QImage image(kEmoticonSize, kEmoticonSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The highlight sits up and to the left of the centre. The disc's lower right edge is more
    // than 10 away from it, and there the gradient stays at the plain skin colour.
    QRadialGradient shade(QPointF(kC - 2.5, kC - 3), 10);
    shade.setColorAt(0, face.skin.lighter(125));
    shade.setColorAt(1, face.skin);
    p.setPen(roundPen(kRim, 1));
    p.setBrush(shade);
    // Radius 8.5 plus half the pen makes 9, which leaves half a pixel free on each side of the
    // 19-pixel canvas.
    p.drawEllipse(QPointF(kC, kC), 8.5, 8.5);
    drawEyes(p, face.eyes);
    drawMouth(p, face.mouth);
    if (face.tear) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x90, 0xF0));
        p.drawEllipse(QPointF(kC - 3.4, kC + 1.4), 1, 1.5);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QList<Emoticon> emoticons()
{
    const QColor red(0xF0, 0x70, 0x50);
    // The order of the rows is the order of the returned list.
    const Face faces[] = {
        {"sonrisa.png", Eyes::Dots, Mouth::Smile, kFace, false},
        {"risa.png", Eyes::Dots, Mouth::Grin, kFace, false},
        {"carcajada.png", Eyes::Closed, Mouth::Grin, kFace, false},
        {"guino.png", Eyes::Wink, Mouth::Smile, kFace, false},
        {"triste.png", Eyes::Dots, Mouth::Sad, kFace, false},
        {"llanto.png", Eyes::Dots, Mouth::Sad, kFace, true},
        {"sorpresa.png", Eyes::Wide, Mouth::Open, kFace, false},
        {"lengua.png", Eyes::Dots, Mouth::Tongue, kFace, false},
        {"gafas.png", Eyes::Glasses, Mouth::Smile, kFace, false},
        {"enfado.png", Eyes::Angry, Mouth::Sad, red, false},
        {"beso.png", Eyes::Closed, Mouth::Kiss, kFace, false},
        {"serio.png", Eyes::Dots, Mouth::Flat, kFace, false},
        {"confuso.png", Eyes::Dots, Mouth::Wavy, kFace, false},
        {"enamorado.png", Eyes::Hearts, Mouth::Smile, kFace, false},
    };
    QList<Emoticon> list;
    for (const Face& face : faces)
        list.append({QString::fromLatin1(face.fileName), drawFace(face)});
    return list;
}

} // namespace velmora::resgen
