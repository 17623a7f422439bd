/*
 * Draws the menu icons in code and pairs each with the key of its menu entry. drawn() gives one of
 * the draw functions a clear canvas and passes the result to onMask(), which replaces soft
 * transparency with a mask colour. Some entries skip the drawing and put a toolbar icon through
 * onMask() directly, so both menus and toolbar show the same picture.
 */
#include "tools/resgen/MenuIcons.h"

#include "tools/resgen/IconPalette.h"
#include "tools/resgen/ToolbarIcons.h"

namespace velmora::resgen {

namespace {

const QColor kBrown(0xA0, 0x6A, 0x2C);
const QColor kFolder(0xF2, 0xC2, 0x4C);

void drawPage(QPainter& p, const QRectF& r)
{
    const double fold = 3;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(pen(kGrey, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    strokePath(p, corner, kGrey, 1);
}

void drawTextLines(QPainter& p, double left, double right, double top, int count)
{
    // A step of 2 leaves a one-pixel gap between lines: top 5.5 with count 3 gives rows 5.5, 7.5
    // and 9.5.
    for (int i = 0; i < count; ++i)
        line(p, left, top + 2 * i, right, top + 2 * i, kBlue, 1);
}

void drawMagnifier(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(pen(kInk, 1.4));
    p.setBrush(kLightBlue);
    p.drawEllipse(centre, radius, radius);
    // 0.71 is about the cosine of 45 degrees, so the handle starts on the rim. For radius 4.5
    // around (6.5, 6.5) it runs from about 9.7 to 13.2 on both axes.
    const double reach = radius * 0.71;
    line(p, centre.x() + reach, centre.y() + reach, centre.x() + reach + 3.5, centre.y() + reach + 3.5, kBrown, 2.2);
}

void drawNew(QPainter& p)
{
    drawPage(p, QRectF(3.5, 1.5, 9, 13));
    // A spark at the corner: something new.
    line(p, 12, 10, 12, 15, kYellow.darker(120), 1.2);
    line(p, 9.5, 12.5, 14.5, 12.5, kYellow.darker(120), 1.2);
}

void drawPrinterSetup(QPainter& p)
{
    // This toolbar icon also stands alone in the list below; the gear tells the two entries apart.
    p.drawImage(0, 0, toolbarIcon(121));
    // A small gear at the bottom right: the printer's settings.
    p.setPen(pen(kInk, 1));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(12, 12), 1, 1);
}

void drawPreview(QPainter& p)
{
    drawPage(p, QRectF(1.5, 1.5, 9, 12));
    drawTextLines(p, 3.5, 7.5, 5.5, 3);
    // Drawn last, because the filled lens has to cover the page's edge and text.
    drawMagnifier(p, QPointF(9.5, 9.5), 3);
}

void drawExit(QPainter& p)
{
    p.setPen(pen(kInk, 1));
    p.setBrush(kBrown);
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(8, 8.5), 0.8, 0.8);
    // Starts at 9, just inside the door's right edge at 9.5, so the arrow seems to come out of it.
    drawArrowRight(p, 9, 14.5, 8);
}

void drawOpen(QPainter& p)
{
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7, 5);
    back.lineTo(12.5, 5);
    back.lineTo(12.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(pen(kBrown, 1));
    p.setBrush(kFolder.darker(115));
    p.drawPath(back);
    QPainterPath front;
    // The front shares its bottom edge with the back, while its top edge is shifted to the right,
    // which makes the folder look open. The brown pen set for the back still applies.
    front.moveTo(3.5, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(12.5, 13.5);
    front.lineTo(1.5, 13.5);
    front.closeSubpath();
    p.setBrush(kFolder);
    p.drawPath(front);
}

void drawDelete(QPainter& p)
{
    line(p, 3.5, 3.5, 12.5, 12.5, kRed, 2.6);
    line(p, 12.5, 3.5, 3.5, 12.5, kRed, 2.6);
}

void drawProperties(QPainter& p)
{
    drawPage(p, QRectF(2.5, 1.5, 10, 13));
    p.fillRect(QRectF(4, 3.5, 4, 2), kBlue);
    drawTextLines(p, 4.5, 10.5, 7.5, 3);
}

void drawCut(QPainter& p)
{
    line(p, 5, 1.5, 10, 10, kGrey.darker(140), 1.3);
    line(p, 11, 1.5, 6, 10, kGrey.darker(140), 1.3);
    p.setPen(pen(kRed, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5, 12), 2.2, 2.2);
    p.drawEllipse(QPointF(11, 12), 2.2, 2.2);
}

void drawCopy(QPainter& p)
{
    drawPage(p, QRectF(1.5, 1.5, 8, 10));
    // The second page is filled, so it hides the overlapped corner of the first; swapping the two
    // calls would reverse the stack.
    drawPage(p, QRectF(6.5, 4.5, 8, 10));
    drawTextLines(p, 8.5, 12.5, 8.5, 3);
}

void drawPaste(QPainter& p)
{
    p.setPen(pen(kInk, 1));
    p.setBrush(kBrown);
    p.drawRect(QRectF(2.5, 2.5, 10, 12));
    p.setBrush(kGrey.lighter(140));
    p.drawRect(QRectF(5.5, 1.5, 4, 2.5));
    drawPage(p, QRectF(6.5, 6.5, 8, 8));
}

// A curved arrow bending back to the left; mirrored for redoing.
void drawTurnArrow(QPainter& p, bool back)
{
    if (!back) {
        // Together these map x to 16 - x, so the curve's start at 3.5 lands on 12.5. The 16 has to
        // match the canvas width. The transform is not undone; drawn() makes a new painter for
        // each icon.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath curve;
    curve.moveTo(3.5, 6.5);
    curve.cubicTo(7, 2.5, 14, 4, 12.5, 10);
    curve.cubicTo(12, 12, 10, 13, 8, 13);
    strokePath(p, curve, kBlue, 1.8);
    QPainterPath head;
    // The curve starts inside this triangle, which hides its round end.
    head.moveTo(2, 3);
    head.lineTo(2.5, 8.5);
    head.lineTo(7.5, 7);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
}

void drawUndo(QPainter& p) { drawTurnArrow(p, true); }
void drawRedo(QPainter& p) { drawTurnArrow(p, false); }
void drawFind(QPainter& p) { drawMagnifier(p, QPointF(6.5, 6.5), 4.5); }

// The icon on a magenta background: pixels at least half covered take their colour, fully
// opaque; the rest are the mask colour.
QImage onMask(const QImage& drawn)
{
    // Plain ARGB holds colours not multiplied by their alpha, so a half-covered red edge pixel
    // comes out full red instead of dark.
    const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // Alpha 127 becomes the mask colour, 128 keeps its own colour. Blending the edge with
            // magenta instead would give shades that no longer equal the mask and would show as a
            // pink fringe.
            out.setPixel(x, y, qAlpha(pixel) < 128 ? 0xFFFF00FFu : (pixel | 0xFF000000u));
        }
    }
    return out;
}

// Takes the draw function as a plain pointer, so each one starts from the same state: clear
// canvas, antialiasing on, no transform.
QImage drawn(void (*draw)(QPainter&))
{
    QImage image(kToolbarIconSize, kToolbarIconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return onMask(image);
}

} // namespace

QList<MenuIcon> menuIcons()
{
    // Used by two entries each, so they are drawn once; copies of a QImage share their pixels.
    const QImage remove = drawn(drawDelete);
    const QImage properties = drawn(drawProperties);
    // menuControlStore() numbers its properties by position in this list, so inserting an entry
    // renumbers those after it.
    return {
        {QStringLiteral("SubMnuArchivo:0"), drawn(drawNew)},
        {QStringLiteral("SubMnuArchivo:2"), drawn(drawPrinterSetup)},
        {QStringLiteral("SubMnuArchivo:3"), drawn(drawPreview)},
        {QStringLiteral("SubMnuArchivo:4"), onMask(toolbarIcon(121))},
        {QStringLiteral("SubMnuArchivo:6"), drawn(drawExit)},
        {QStringLiteral("SubMnuAdjuntar:0"), drawn(drawOpen)},
        {QStringLiteral("SubMnuAdjuntar:1"), onMask(toolbarIcon(120))},
        {QStringLiteral("SubMnuAdjuntar:2"), remove},
        {QStringLiteral("SubMnuAdjuntar:4"), properties},
        {QStringLiteral("SubMnuBrowser:0"), drawn(drawCut)},
        {QStringLiteral("SubMnuBrowser:1"), drawn(drawCopy)},
        {QStringLiteral("SubMnuBrowser:2"), drawn(drawPaste)},
        {QStringLiteral("SubMnuBrowser:3"), remove},
        {QStringLiteral("SubMnuBrowser:7"), drawn(drawUndo)},
        {QStringLiteral("SubMnuBrowser:8"), drawn(drawRedo)},
        {QStringLiteral("SubMnuBrowser:10"), drawn(drawFind)},
        {QStringLiteral("SubMnuBrowser:12"), properties},
        {QStringLiteral("SubMnuFondo:0"), onMask(toolbarIcon(106))},
        {QStringLiteral("SubMnuFondo:1"), onMask(toolbarIcon(105))},
    };
}

} // namespace velmora::resgen
