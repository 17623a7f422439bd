/*
 * Paints the toolbar pictures and the program icon with vector calls, without loading any picture.
 * The toolbar function makes a transparent canvas, switches antialiasing on and passes its painter
 * to the routine chosen by number; the routines draw directly in canvas pixels, with y growing
 * downwards. Each picture gets a new painter, so a routine may leave its pen and brush changed,
 * but one that calls another has to expect those changes. Later shapes cover earlier ones, which
 * makes the order of calls part of the drawing.
 */
#include "tools/resgen/ToolbarIcons.h"

#include "tools/resgen/IconPalette.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace velmora::resgen {

namespace {

// Covers rows 13 to 15 across the canvas. The shapes drawn with it have their points at y 12.5 or
// above to leave it room.
void colourBar(QPainter& p, const QColor& color)
{
    p.fillRect(QRectF(1, 13, 14, 3), color);
}

void drawBold(QPainter& p)
{
    // Three open subpaths stroked together: the upper bowl, the lower bowl, which reaches further
    // right (12.7 against 12), and the stem.
    QPainterPath b;
    b.moveTo(4.5, 2.5);
    b.lineTo(9, 2.5);
    b.quadTo(12, 2.5, 12, 5.25);
    b.quadTo(12, 8, 9, 8);
    b.lineTo(4.5, 8);
    b.moveTo(4.5, 8);
    b.lineTo(9.5, 8);
    b.quadTo(12.7, 8, 12.7, 10.75);
    b.quadTo(12.7, 13.5, 9.5, 13.5);
    b.lineTo(4.5, 13.5);
    b.moveTo(4.5, 2.5);
    b.lineTo(4.5, 13.5);
    strokePath(p, b, kInk, 2.4);
}

void drawItalic(QPainter& p)
{
    line(p, 10, 2.5, 6, 13.5, kInk, 1.8);
    line(p, 7.5, 2.5, 12.5, 2.5, kInk, 1.3);
    line(p, 3.5, 13.5, 8.5, 13.5, kInk, 1.3);
}

void drawUnderline(QPainter& p)
{
    QPainterPath u;
    u.moveTo(4.5, 2);
    u.lineTo(4.5, 8.2);
    u.quadTo(4.5, 11.5, 8, 11.5);
    u.quadTo(11.5, 11.5, 11.5, 8.2);
    u.lineTo(11.5, 2);
    strokePath(p, u, kInk, 1.8);
    p.fillRect(QRectF(3, 13.5, 10, 1.5), kInk);
}

void drawLetterA(QPainter& p)
{
    QPainterPath a;
    a.moveTo(3.5, 11.5);
    a.lineTo(8, 1.5);
    a.lineTo(12.5, 11.5);
    // The crossbar starts just inside the left leg, which at y 8 is at x 3.5 + 4.5 * 0.35, about
    // 5.1.
    a.moveTo(5.3, 8);
    a.lineTo(10.7, 8);
    strokePath(p, a, kInk, 1.6);
}

void drawFontColour(QPainter& p)
{
    drawLetterA(p);
    colourBar(p, kRed);
}

void drawBackColour(QPainter& p)
{
    // A highlighter pen over the colour bar.
    QPainterPath body;
    body.moveTo(6, 10);
    body.lineTo(12.5, 3.5);
    body.lineTo(14.5, 5.5);
    body.lineTo(8, 12);
    body.closeSubpath();
    p.fillPath(body, kLightBlue);
    strokePath(p, body, kBlue, 1.0);
    QPainterPath tip;
    // The tip shares the edge from (6, 10) to (8, 12) with the body, so the two meet without a
    // gap.
    tip.moveTo(6, 10);
    tip.lineTo(8, 12);
    tip.lineTo(4.5, 12.5);
    tip.closeSubpath();
    p.fillPath(tip, kInk);
    colourBar(p, kYellow);
}

void drawPicture(QPainter& p)
{
    // With antialiasing, a 1-wide line centred on a half coordinate fills exactly one pixel row or
    // column; on whole coordinates it would blur over two. The other 1-wide frames use halves for
    // the same reason.
    const QRectF frame(1.5, 2.5, 13, 11);
    p.fillRect(frame, QColor(0xCF, 0xE6, 0xFA));
    QPainterPath hills;
    hills.moveTo(1.5, 13.5);
    hills.lineTo(6, 8);
    hills.lineTo(9, 11);
    hills.lineTo(11, 9);
    hills.lineTo(14.5, 13.5);
    hills.closeSubpath();
    p.fillPath(hills, kGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
    p.setBrush(Qt::NoBrush);
    // The frame comes last, because the hills run right up to its lower edge and would otherwise
    // cover part of it.
    p.setPen(pen(kGrey, 1));
    p.drawRect(frame);
}

void drawLink(QPainter& p)
{
    // The links are laid out flat around the origin, then turned 45 degrees anticlockwise about
    // the canvas centre. They span x -7 to 1 and -1 to 7, so they overlap by 2.
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(pen(kBlue, 1.7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
    p.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
    p.resetTransform();
}

void drawLine(QPainter& p)
{
    p.fillRect(QRectF(1, 7, 14, 1), kGrey);
    p.fillRect(QRectF(1, 8, 14, 1), kPaper);
    // Repaints the left end of the light row in grey, closing the groove on that side.
    p.fillRect(QRectF(1, 7, 1, 2), kGrey);
}

void drawTable(QPainter& p)
{
    const QRectF grid(1.5, 2.5, 13, 11);
    p.fillRect(grid, kPaper);
    p.fillRect(QRectF(1.5, 2.5, 13, 3), kBlue);
    p.setPen(pen(kGrey, 1));
    // The inner lines cut the width and the part below the header into thirds: 1.5 + 13 / 3 is
    // 5.83, and 5.5 + 8 / 3 is 8.17.
    for (double x : {5.83, 10.17})
        p.drawLine(QPointF(x, 5.5), QPointF(x, 13.5));
    for (double y : {8.17, 10.83})
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
    p.setPen(pen(kBlue, 1));
    p.drawRect(grid);
}

// Four text lines placed by the alignment; justified text fills every line but the last.
void drawAlignment(QPainter& p, Qt::Alignment alignment)
{
    constexpr double fullLength = 12;
    const bool justified = alignment == Qt::AlignJustify;
    for (int i = 0; i < 4; ++i) {
        // Justified lines are 12, 12, 12 and 7 long, the others 12, 8, 12 and 8. A line of 8 thus
        // starts at x 2 for left, 4 for centre and 6 for right.
        const double length = justified ? (i == 3 ? 7 : fullLength) : (i % 2 == 0 ? fullLength : 8);
        double left = 2;
        if (alignment == Qt::AlignHCenter)
            left += (fullLength - length) / 2;
        else if (alignment == Qt::AlignRight)
            left += fullLength - length;
        p.fillRect(QRectF(left, 3 + 3 * i, length, 1.5), kInk);
    }
}

void drawIndent(QPainter& p, bool more)
{
    for (int i = 0; i < 5; ++i) {
        // The three middle lines start at x 7 instead of 2, which frees the space where the arrow
        // goes.
        const bool inner = i >= 1 && i <= 3;
        const double left = inner ? 7 : 2;
        p.fillRect(QRectF(left, 2 + 3 * i, 14 - left, 1.3), kInk);
    }
    QPainterPath arrow;
    if (more) {
        arrow.moveTo(1.5, 6);
        arrow.lineTo(5, 8.6);
        arrow.lineTo(1.5, 11.2);
    } else {
        arrow.moveTo(5, 6);
        arrow.lineTo(1.5, 8.6);
        arrow.lineTo(5, 11.2);
    }
    arrow.closeSubpath();
    p.fillPath(arrow, kBlue);
}

// Digits 1-3 as 3 x 5 pixel glyphs, so that no font is involved.
void drawDigit(QPainter& p, int digit, int left, int top)
{
    // The digit indexes this table as digit - 1 with no range check, so callers must pass 1 to 3.
    static const char* const glyphs[3][5] = {
        {".#.", "##.", ".#.", ".#.", "###"},
        {"##.", "..#", ".#.", "#..", "###"},
        {"##.", "..#", ".#.", "..#", "##."},
    };
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (glyphs[digit - 1][row][col] == '#')
                p.fillRect(QRect(left + col, top + row, 1, 1), kBlue);
}

void drawNumbering(QPainter& p)
{
    for (int i = 0; i < 3; ++i) {
        // The digits are 5 rows high and start at rows 1, 6 and 11, so they stack without a gap
        // and the last ends at the canvas edge.
        drawDigit(p, i + 1, 1, 1 + 5 * i);
        p.fillRect(QRectF(6, 3 + 5 * i, 9, 1.5), kInk);
    }
}

void drawBullets(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (int i = 0; i < 3; ++i) {
        // The centre is the bar's top plus half its height, 3 + 0.75, so dot and bar line up.
        p.drawEllipse(QPointF(3, 3.75 + 5 * i), 1.6, 1.6);
        p.fillRect(QRectF(6, 3 + 5 * i, 9, 1.5), kInk);
    }
}

void drawSmiley(QPainter& p, const QRectF& face)
{
    p.setPen(pen(QColor(0xA0, 0x70, 0x00), 1));
    p.setBrush(kYellow);
    p.drawEllipse(face);
    // Eyes and mouth scale with the face width, but the outline stays 1 wide. A 13-wide face
    // centred on (8, 8) has its eyes at x 5.66 and 10.34, y 6.44.
    const double w = face.width();
    const QPointF c = face.center();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(c.x() - w * 0.18, c.y() - w * 0.12), w * 0.07, w * 0.1);
    p.drawEllipse(QPointF(c.x() + w * 0.18, c.y() - w * 0.12), w * 0.07, w * 0.1);
    QPainterPath mouth;
    mouth.moveTo(c.x() - w * 0.25, c.y() + w * 0.1);
    mouth.quadTo(c.x(), c.y() + w * 0.38, c.x() + w * 0.25, c.y() + w * 0.1);
    p.setBrush(Qt::NoBrush);
    strokePath(p, mouth, kInk, w * 0.07);
}

// Serves both the 16-pixel send picture and the 64-pixel program icon, hence the pen width
// parameter. The flap's point lies at 55% of the height.
void drawEnvelope(QPainter& p, const QRectF& r, double penWidth)
{
    p.setPen(pen(kBlue, penWidth));
    p.setBrush(kPaper);
    p.drawRect(r);
    QPainterPath flap;
    flap.moveTo(r.left(), r.top());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.right(), r.top());
    strokePath(p, flap, kBlue, penWidth);
}

void drawSend(QPainter& p)
{
    drawEnvelope(p, QRectF(1.5, 4.5, 10, 8), 1);
    drawArrowRight(p, 9, 15, 9);
}

void drawAttach(QPainter& p)
{
    QPainterPath clip;
    clip.moveTo(10.5, 5);
    clip.lineTo(10.5, 11.5);
    // Angles start at three o'clock and a negative sweep runs clockwise on screen, so this arc
    // goes round the bottom from right to left. Each arc has to begin where the previous line
    // ended, since arcTo would otherwise add a connecting line.
    clip.arcTo(QRectF(5.5, 9, 5, 5), 0, -180);
    clip.lineTo(5.5, 3.5);
    clip.arcTo(QRectF(5.5, 1.5, 4, 4), 180, -180);
    clip.lineTo(9.5, 11);
    clip.arcTo(QRectF(6.5, 9.5, 3, 3), 0, -180);
    clip.lineTo(6.5, 5);
    strokePath(p, clip, kGrey.darker(130), 1.2);
}

void drawPrint(QPainter& p)
{
    p.fillRect(QRectF(4.5, 1.5, 7, 5), kPaper);
    p.setPen(pen(kGrey, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    p.fillRect(QRectF(4.5, 10.5, 7, 4.5), kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4.5));
    p.fillRect(QRectF(12, 8, 1.5, 1.5), kGreen);
}

void drawSettings(QPainter& p)
{
    QPainterPath gear;
    const QPointF c(8, 8);
    constexpr int teeth = 8;
    // Each step covers 22.5 degrees at one radius, 7 for a tooth and 5.2 for a gap. A step ends at
    // the angle where the next begins, so the change of radius gives the teeth radial sides.
    for (int i = 0; i < teeth * 2; ++i) {
        const double outer = i % 2 == 0 ? 7.0 : 5.2;
        const double a0 = (i - 0.5) * std::numbers::pi / teeth;
        const double a1 = (i + 0.5) * std::numbers::pi / teeth;
        const QPointF p0 = c + QPointF(std::cos(a0) * outer, std::sin(a0) * outer);
        const QPointF p1 = c + QPointF(std::cos(a1) * outer, std::sin(a1) * outer);
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 2.2, 2.2);
    // With the odd-even rule the inner circle becomes a hole whichever way the two outlines run.
    gear.setFillRule(Qt::OddEvenFill);
    p.fillPath(gear, kGrey);
    strokePath(p, gear, kInk, 0.8);
}

void drawPriority(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    QPainterPath bar;
    bar.moveTo(6.3, 1.5);
    bar.lineTo(9.7, 1.5);
    bar.lineTo(8.8, 10.5);
    bar.lineTo(7.2, 10.5);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(8, 13.3), 1.7, 1.7);
}

QImage blankCanvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage toolbarIcon(int number)
{
    if (number < kFirstToolbarIcon || number > kLastToolbarIcon)
        return {};
    QImage image = blankCanvas(kToolbarIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A number added to the range needs a case here, or its picture stays fully transparent.
    switch (number) {
    case 101: drawBold(p); break;
    case 102: drawItalic(p); break;
    case 103: drawUnderline(p); break;
    case 104: drawFontColour(p); break;
    case 105: drawBackColour(p); break;
    case 106: drawPicture(p); break;
    case 107: drawLink(p); break;
    case 108: drawLine(p); break;
    case 109: drawTable(p); break;
    case 110: drawAlignment(p, Qt::AlignLeft); break;
    case 111: drawAlignment(p, Qt::AlignHCenter); break;
    case 112: drawAlignment(p, Qt::AlignRight); break;
    case 113: drawAlignment(p, Qt::AlignJustify); break;
    case 114: drawIndent(p, true); break;
    case 115: drawIndent(p, false); break;
    case 116: drawNumbering(p); break;
    case 117: drawBullets(p); break;
    case 118: drawSmiley(p, QRectF(1.5, 1.5, 13, 13)); break;
    case 119: drawSend(p); break;
    case 120: drawAttach(p); break;
    case 121: drawPrint(p); break;
    case 122: drawSettings(p); break;
    case 123: drawPriority(p); break;
    }
    // Painting has to be finished before the image is converted.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage applicationIconPicture()
{
    QImage image = blankCanvas(64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 64);
    back.setColorAt(0, QColor(0xE3, 0xEF, 0xFF));
    back.setColorAt(1, QColor(0x8D, 0xB1, 0xE6));
    p.setPen(pen(QColor(0x3B, 0x61, 0x9C), 2));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    drawEnvelope(p, QRectF(10, 18, 40, 28), 2.5);
    // A pen across the envelope's corner.
    p.translate(44, 30);
    // Turns clockwise about (44, 30), so the local downward direction points to the lower left:
    // the nib's point (0, 11) lands near (36.2, 37.8).
    p.rotate(45);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(0xFF, 0xAE, 0x57));
    p.drawRect(QRectF(-3, -18, 6, 22));
    QPainterPath nib;
    // The nib starts at y 4, where the barrel, running from -18 over a height of 22, ends.
    nib.moveTo(-3, 4);
    nib.lineTo(3, 4);
    nib.lineTo(0, 11);
    nib.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(nib);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace velmora::resgen
