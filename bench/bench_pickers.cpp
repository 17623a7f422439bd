// One full redraw of each picker per pointer move, beside the same picture drawn the plain
// QPainter way (the floor), in processor time of this thread.
#include "PixelDifference.h"
#include "SideBySide.h"
#include "platform/controls/ImageList.h"
#include "platform/core/Color.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/win/WindowHandles.h"
#include "popups/FrmSuperMenu.h"
#include "popups/PersistentImage.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace velmora;

namespace {

// One row per picker: name ends the benchmark's name and the dump files' names, kind goes to
// ShowPopMenu and picks the branch in PlainPicture::draw.
struct Kind {
    const char* name;
    int kind;
    // Two pointer positions over different items, visited in turn.
    int x1, y1, x2, y2;
};

// The positions are tied to the geometry in PlainPicture. For "colour", (30, 50) falls in swatch 9
// and (50, 130) in the lower bar, item 41; for "font_size", y 20 and y 150 fall in rows 1 and 6.
// Moving an item there means checking these points again.
const Kind kKinds[] = {
    {"table", FrmSuperMenu::kTable, 40, 70, 100, 40},
    {"colour", FrmSuperMenu::kColor, 30, 50, 50, 130},
    {"font_name", FrmSuperMenu::kFontName, 100, 15, 100, 200},
    {"font_size", FrmSuperMenu::kFontSize, 100, 20, 100, 150},
    {"emoticon", FrmSuperMenu::kSmiley, 20, 20, 90, 60},
};

// Built on the first call and shared afterwards, so the picker and the plain picture draw from the
// same twelve discs, whose blue runs from 0 to 220.
ImageList& smileys()
{
    static ImageList list(QSize(19, 19));
    if (list.count() == 0) {
        for (int i = 0; i < 12; ++i) {
            QImage picture(19, 19, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setBrush(QColor(250, 200, 20 * i));
            painter.drawEllipse(1, 1, 17, 17);
            painter.end();
            list.add(QStringLiteral("smiley%1").arg(i), picture);
        }
    }
    return list;
}

// The window the pickers open below, shown for the whole run.
QWidget* g_owner = nullptr;

// System colours are resolved by translateColor before the conversion, so a value from systemColor
// can be passed as readily as a plain one.
QColor colourOf(ColorValue value)
{
    return toQColor(translateColor(value));
}

// The same picture drawn the plain QPainter way: two fills per box, each label laid out once
// and kept (QStaticText), each emoticon prepared once and drawn with drawImage. It reads no
// drawing state of the picker, only where things are and which item it highlights.
class PlainPicture {
public:
    explicit PlainPicture(QSize size)
        : m_image(size, QImage::Format_RGB32)
    {
        for (int i = 0; i < smileys().count(); ++i) {
            // An icon shows the pixels that are at least half opaque, at full strength.
            QImage keyed = smileys().image(i).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < keyed.height(); ++y) {
                // The cast to QRgb relies on the conversion to ARGB32 just above, which guarantees
                // four bytes a pixel.
                QRgb* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
                for (int x = 0; x < keyed.width(); ++x)
                    row[x] = qAlpha(row[x]) >= 128 ? row[x] | 0xFF000000u : 0u;
            }
            m_smileys.push_back(keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    const QImage& image() const { return m_image; }

    // Repaints everything from the background up, so nothing of the last call survives and the
    // image, which starts uninitialised, is wholly written by the first one. previous is the index
    // highlighted before this move; the table and the emoticons depend on the pointer alone and do
    // not take it.
    void draw(int kind, int x, int y, int previous)
    {
        QPainter painter(&m_image);
        box(painter, QRect(QPoint(0, 0), m_image.size()), m_outline, m_back);
        switch (kind) {
        case FrmSuperMenu::kTable: table(painter, x, y); break;
        case FrmSuperMenu::kColor: colours(painter, x, y, previous); break;
        case FrmSuperMenu::kFontName: fontNames(painter, x, y, previous); break;
        case FrmSuperMenu::kFontSize: fontSizes(painter, x, y, previous); break;
        case FrmSuperMenu::kSmiley: emoticons(painter, x, y); break;
        default: break;
        }
    }

private:
    struct Label {
        QStaticText text;
        int width;
        int height;
    };

    // The second fill is inset by one pixel on each side, which leaves the first showing as the
    // outline: a 26 by 26 cell gets a 24 by 24 inside.
    static void box(QPainter& painter, const QRect& rect, const QColor& outline, const QColor& fill)
    {
        painter.fillRect(rect, outline);
        painter.fillRect(rect.adjusted(1, 1, -1, -1), fill);
    }
    static bool inside(const QRect& rect, int x, int y) { return rect.contains(x, y); }

    // The installed face, or the one the picker's image falls back on; made once.
    const QFont& font(const QString& face, double points)
    {
        // A face that is not installed leaves m_lastFace as it was, so the result depends on the
        // order of calls: in the font list a missing face is shown in the face of the nearest
        // installed one above it, or in the application's font if there is none.
        if (PersistentImage::faceInstalled(face))
            m_lastFace = face;
        const QString key = m_lastFace + QLatin1Char('|') + QString::number(points);
        auto found = m_fonts.find(key);
        if (found == m_fonts.end()) {
            QFont font(m_lastFace);
            // Points become pixels at 96 dots per inch, the resolution the benchmark sets: 8
            // points give 10.67, so 11 pixels, and 12 points give 16.
            font.setPixelSize(roundHalfEven(points * 96 / 72.0));
            font.setKerning(false);
            font.setStyleStrategy(QFont::NoSubpixelAntialias);
            found = m_fonts.insert(key, font);
        }
        // The reference points into m_fonts and may not outlive the next insertion there. Callers
        // can hold it across label() and centred(), which add to m_labels only.
        return *found;
    }
    const Label& label(const QString& text, const QFont& font)
    {
        // Text, family and pixel size together identify a layout, so the same caption in two sizes
        // gets two entries. Any further font attribute that varied between calls would have to
        // join the key.
        const QString key = font.family() + QString::number(font.pixelSize()) + QLatin1Char('|') + text;
        auto found = m_labels.find(key);
        if (found == m_labels.end()) {
            QStaticText prepared(text);
            prepared.setTextFormat(Qt::PlainText);
            prepared.prepare(QTransform(), font);
            const QFontMetrics metrics(font);
            found = m_labels.insert(key, Label{prepared, metrics.horizontalAdvance(text),
                                              std::max(metrics.ascent() + metrics.descent(), font.pixelSize())});
        }
        return *found;
    }
    // A label centred across the rectangle, from its top.
    void centred(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& colour)
    {
        const Label& l = label(text, font);
        painter.setFont(font);
        painter.setPen(colour);
        // drawStaticText takes the top left corner, not the baseline. Only the rectangle's left,
        // width and top count: its height is ignored, and a label wider than it starts to the left
        // of it.
        painter.drawStaticText(rect.left() + roundHalfEven((rect.width() - l.width) / 2.0), rect.top(), l.text);
    }

    // Highlights the block of cells from the top left corner to the pointer. Cells repeat every 30
    // pixels and both loops include their upper bound. At (40, 70) columns 0 and 1 and rows 0 to 2
    // pass the test, so the caption reads "2 por 3 Tabla".
    void table(QPainter& painter, int x, int y)
    {
        const int width = m_image.width();
        const int height = m_image.height();
        const int columns = roundHalfEven(width / 30.0);
        const int rows = roundHalfEven((height - 50) / 30.0);
        int across = 0, down = 0;
        for (int c = 0; c <= columns; ++c) {
            for (int r = 0; r <= rows; ++r) {
                const QRect cell(30 * c + 4, 30 * r + 4, 26, 26);
                const bool on = y > 30 * r + 2 && x > 30 * c + 2;
                if (on) {
                    across = c + 1;
                    down = r + 1;
                }
                box(painter, cell, on ? m_highlight : m_outline, on ? m_highlightFill : m_back);
            }
        }
        // across and down are set together, so both stay 0 only when the pointer is within the
        // first 3 pixels from the left or top edge, or outside the picture there; the caption then
        // offers to cancel.
        const QString text = across || down ? QStringLiteral("%1 por %2 Tabla").arg(across).arg(down)
                                            : QStringLiteral("Cancelar");
        centred(painter, QRect(0, height - 18, width, 18), text, font(QStringLiteral("MS Sans Serif"), 8), m_text);
    }

    // current starts as the previous item and moves to the one under the pointer as the loop
    // reaches it. Going from 9 to 41 therefore highlights both, while going from 41 to 9
    // highlights only 9, because current has changed before 41 is tested.
    void colours(QPainter& painter, int x, int y, int current)
    {
        static const uint32_t palette[40] = {
            0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
            0x800000, 0xFF6600, 0x808000, 0x808080, 0x008080, 0x0000FF, 0x666699, 0x808080,
            0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x999999,
            0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
            0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
        };
        const QRect automatic(4, 4, 161, 20), more(4, 124, 161, 20);
        for (int i = 0; i < 42; ++i) {
            // Items 0 to 39 are swatches in rows of eight, 40 is the bar above them and 41 the bar
            // below. Item 9 is in column 1 of row 1, at (24, 44).
            const QRect item = i < 40 ? QRect(20 * (i % 8) + 4, 20 * (i / 8) + 24, 20, 20) : i == 40 ? automatic : more;
            if (inside(item, x, y) || i == current) {
                current = i;
                box(painter, item, m_highlight, m_highlightFill);
            }
            // The swatch comes after the highlight because it lies inside it: 14 by 14 pixels, 3
            // in from each edge of the item. Its colour is read as QRgb, red in the high byte,
            // without passing through colourOf.
            if (i < 40)
                box(painter, item.adjusted(3, 3, -3, -3), m_outline, QColor(QRgb(palette[i])));
        }
        const QFont& face = font(m_lastFace, 12);
        centred(painter, automatic, QStringLiteral("Automático"),
                face, inside(automatic, x, y) || current == 40 ? m_highlightText : m_text);
        centred(painter, more, QStringLiteral("Más Colores..."),
                face, inside(more, x, y) || current == 41 ? m_highlightText : m_text);
        // Drawn last, since the highlight of the upper bar would cover it.
        box(painter, QRect(7, 7, 14, 14), m_outline, Qt::black);
    }

    void fontNames(QPainter& painter, int x, int y, int current)
    {
        static const char* const names[] = {"Arial", "Bookman Old Style", "Courier", "Garamond", "Lucida Console",
                                            "Symbol", "Tahoma", "Times New Roman", "Verdana"};
        for (int i = 0; i < 9; ++i) {
            const QRect item(2, 30 * i + 2, m_image.width() - 4, 28);
            const bool on = inside(item, x, y) || i == current;
            if (on)
                current = i;
            box(painter, item, on ? m_highlight : m_outline, on ? m_highlightFill : m_back);
            const QString name = QString::fromLatin1(names[i]);
            const QFont& face = font(name, 16);
            const int height = label(name, face).height;
            // Centres the label in the 28-pixel row: with the row's top at 2 and a label 24 high,
            // the text starts at 2 + 14 - 12 = 4.
            const int top = roundHalfEven(item.top() + 14 - height / 2.0);
            centred(painter, QRect(item.left(), top, item.width(), height), name, face, on ? m_highlightText : m_text);
        }
    }

    // The three arrays run in parallel, one entry per row. Two pixel rows separate neighbours, so
    // at y 31 no item is hit and the previous one stays highlighted. Unlike the font names, each
    // text starts at its row's top.
    void fontSizes(QPainter& painter, int x, int y, int current)
    {
        static const int points[] = {7, 8, 10, 14, 18, 24, 38};
        static const int tops[] = {2, 16, 32, 50, 74, 102, 140};
        static const int bottoms[] = {14, 30, 48, 72, 100, 138, 196};
        for (int i = 0; i < 7; ++i) {
            const QRect item(2, tops[i], m_image.width() - 4, bottoms[i] - tops[i]);
            const bool on = inside(item, x, y) || i == current;
            if (on)
                current = i;
            box(painter, item, on ? m_highlight : m_outline, on ? m_highlightFill : m_back);
            centred(painter, item, QStringLiteral("Tamaño %1").arg(i + 1),
                    font(QStringLiteral("Times New Roman"), points[i]), on ? m_highlightText : m_text);
        }
    }

    void emoticons(QPainter& painter, int x, int y)
    {
        for (int k = 0; k < static_cast<int>(m_smileys.size()); ++k) {
            // Five cells to a row: icon 7 is in column 2 of row 1, at (60, 35). The 19-pixel icon
            // is then set 3 pixels in, which centres it in the 25-pixel cell.
            const QRect cell((k % 5) * 25 + 10, (k / 5) * 25 + 10, 25, 25);
            if (inside(cell, x, y))
                box(painter, cell, m_highlight, m_highlightFill);
            painter.drawImage(cell.left() + 3, cell.top() + 3, m_smileys[static_cast<size_t>(k)]);
        }
    }

    QImage m_image;
    std::vector<QImage> m_smileys;
    QHash<QString, Label> m_labels;
    QHash<QString, QFont> m_fonts;
    // State carried from one font() call to the next; it begins as the family the application's
    // font really resolves to.
    QString m_lastFace = QFontInfo(QApplication::font()).family();
    const QColor m_back = colourOf(FrmSuperMenu::kBackColor);
    const QColor m_outline = colourOf(FrmSuperMenu::kOutlineColor);
    const QColor m_highlight = colourOf(systemColor(kColorHighlight));
    const QColor m_highlightText = colourOf(systemColor(kColorHighlightText));
    const QColor m_text = colourOf(systemColor(kColorWindowText));
    const QColor m_highlightFill =
        colourOf(BlendColor(systemColor(kColorHighlight), FrmSuperMenu::kBackColor, 120));
};

// One redraw per pointer move, between two positions over different items, beside the plain
// rendition of the same picture. Before the timing both draw each position once and their
// pixels are compared.
void BM_PickerRedraw(benchmark::State& state, const Kind& kind)
{
    // PlainPicture::font computes its pixel sizes for 96 dots per inch, so the picker has to be
    // laid out at that resolution for the two pictures to be comparable.
    setLogicalDpiForTests(96);
    FrmSuperMenu picker;
    picker.ShowPopMenu(kind.kind, hwndOf(g_owner), 0, 0, &smileys());
    // The size is read from the picker's image, so the picker must have been shown first.
    PlainPicture plain(picker.image().size());
    int differing = 0;
    int plainCurrent = -1;
    for (const auto& [x, y] : {std::pair{kind.x1, kind.y1}, std::pair{kind.x2, kind.y2}}) {
        // The plain picture goes first because currentIndex() must still give the item from before
        // this move; after MouseMove, the highlight that a forward move leaves behind would be
        // missing from it.
        plain.draw(kind.kind, x, y, picker.currentIndex());
        picker.MouseMove(Qt::NoButton, x, y);
        // Keeps the worse of the two positions.
        differing = std::max(differing, bench::differingPixels(picker.image(), plain.image()));
        if (qEnvironmentVariableIsSet("VELMORA_BENCH_DUMP")) {
            // Both positions write to the same names, so the files left behind show the second.
            picker.image().save(QStringLiteral("/tmp/picker-%1-figure.png").arg(QLatin1String(kind.name)));
            plain.image().save(QStringLiteral("/tmp/picker-%1-floor.png").arg(QLatin1String(kind.name)));
        }
    }
    // Each side keeps its own flag, so its successive redraws switch position however the two are
    // interleaved. The comparison ended at the second position, so starting with the first makes
    // the very first timed call a real move.
    bool first = true, plainFirst = true;
    const bench::Rounds rounds = bench::alternate(
        state, 64, bench::Clock::Thread,
        [&] {
            picker.MouseMove(Qt::NoButton, first ? kind.x1 : kind.x2, first ? kind.y1 : kind.y2);
            first = !first;
        },
        [&] {
            plain.draw(kind.kind, plainFirst ? kind.x1 : kind.x2, plainFirst ? kind.y1 : kind.y2, plainCurrent);
            plainCurrent = picker.currentIndex();
            plainFirst = !plainFirst;
        });
    bench::report(state, "plain QPainter picture",
                  rounds, QStringLiteral("%1x%2, differing pixels %3")
                              .arg(picker.image().width())
                              .arg(picker.image().height())
                              .arg(differing)
                              .toStdString());
    picker.unload();
    setLogicalDpiForTests(0);
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin while being constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it, as a widget has to be. Every
    // benchmark opens its picker on this window through g_owner, so it is shown before any of them
    // runs.
    auto owner = std::make_unique<QWidget>();
    owner->setGeometry(50, 50, 400, 300);
    owner->show();
    g_owner = owner.get();
    for (const Kind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("BM_PickerRedraw/") + kind.name).c_str(), BM_PickerRedraw, kind)
            ->Iterations(15)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
