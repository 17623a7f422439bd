// One full repaint of the format toolbar (23 buttons with their pictures) from the skin bitmap
// through the skinner, off screen then copied, beside the same picture painted with QPainter.
#include "PixelDifference.h"
#include "SideBySide.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarMessages.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/core/Rounding.h"
#include "platform/core/Resources.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowQueries.h"
#include "platform/win/WindowHandles.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// The fixture both painters work from: 23 entries, five of them separators, which leaves 18
// buttons for the pictures k1 to k18. Members are destroyed in reverse order, so the bar goes
// before the image list it was given a pointer to.
struct FormatToolbar {
    FormatToolbar()
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(2, 2, 12, 12, QColor(40, 90, 200));
        for (int i = 1; i <= 18; ++i)
            images.add(QStringLiteral("k%1").arg(i), picture);
        bar.setImageList(&images);
        // Runs behind i, since separators take no picture: i = 4 gets k4, and i = 21, the last
        // real button, gets k18.
        int key = 1;
        for (int i = 0; i < 23; ++i) {
            if (i == 3 || i == 10 || i == 15 || i == 20 || i == 22) {
                bar.addSeparator();
            } else {
                const int index = bar.addButton(QStringLiteral("k%1").arg(key), QString(), QString());
                bar.setButtonImage(index, QStringLiteral("k%1").arg(key++));
            }
        }
        bar.setButtonValue(12, true);
        bar.setGeometry(0, 0, 841, 28);
        target = QImage(bar.size(), QImage::Format_RGB32);
    }
    void paint() { bar.toolbarWindow()->render(&target); }

    ImageList images{QSize(16, 16)};
    Toolbar bar;
    QImage target;
};

// The skinned picture painted the plain QPainter way. What only changes with the skin and the
// sizes is prepared once: the background band and each piece at its button's size, stretched
// by the drawing layer's area-averaging stretch (the skin's look) and keyed to transparency.
// A repaint is then one band copy and one drawImage per piece and per button picture.
class PlainSkinnedToolbar {
public:
    // Takes a snapshot of the live toolbar: rectangles, styles, states and the pointer's place are
    // read once here, so a later change to a button does not show in paint(). One picture is
    // enough because every key in the image list holds the same one.
    PlainSkinnedToolbar(FormatToolbar& toolbar, const QImage& skin)
        : m_target(toolbar.target.size(), QImage::Format_RGB32)
        , m_skin(skin.convertToFormat(QImage::Format_RGB32))
        , m_picture(toolbar.images.image(0))
    {
        const HWND window = hwndOf(toolbar.bar.toolbarWindow());
        const int count = static_cast<int>(SendMessageA(window, TB_BUTTONCOUNT, 0, 0));
        const QPoint origin = toolbar.bar.toolbarWindow()->mapToGlobal(QPoint(0, 0));
        POINT cursor;
        GetCursorPos(&cursor);
        for (int i = 0; i < count; ++i) {
            TBBUTTONINFOA info;
            info.cbSize = 32;
            // With TBIF_BYINDEX the message's WPARAM is a position; without it, it would be taken
            // for a command identifier.
            info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
            SendMessageA(window, TB_GETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
            RECT r;
            SendMessageA(window, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
            const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            const bool separator = info.fsStyle == BTNS_SEP;
            // 5 is TBSTATE_CHECKED (1) with TBSTATE_ENABLED (4); any other flag beside them makes
            // the test fail.
            const bool checked = info.fsState == 5;
            // The pointer rests where it is for the whole run; the button under it shows hot.
            const bool hot = rect.translated(origin).contains(cursor.x, cursor.y);
            // The skin has its pieces side by side, 15 pixels apart: 0 for hot, 2 for checked, 3
            // for checked and hot. -1 asks for the separator cell, and -2 means nothing is drawn
            // behind the picture.
            const int piece = separator ? -1 : hot && !checked ? 0 : checked ? hot ? 3 : 2 : -2;
            m_buttons.push_back({rect, separator, checked, piece < -1 ? QImage() : prepared(piece, rect.size())});
        }
        m_band = QImage(m_target.size(), QImage::Format_RGB32);
        const int w = m_band.width(), h = m_band.height();
        // The band is three strips: the outer five rows keep their height and the middle takes the
        // rest. In a band 28 high, 13 skin rows are stretched to 18.
        stretch(m_band, {{QRect(0, 0, w, 5), QRect(195, 0, 15, 5)},
                         {QRect(0, 5, w, h - 10), QRect(195, 5, 15, 13)},
                         {QRect(0, h - 5, w, 5), QRect(195, 18, 15, 5)}});
    }
    void paint()
    {
        QPainter painter(&m_target);
        // The band covers the whole target, so it wipes the previous frame; pieces and pictures
        // have to follow it.
        painter.drawImage(0, 0, m_band);
        for (const Button& b : m_buttons) {
            if (!b.piece.isNull())
                painter.drawImage(b.rect.topLeft(), b.piece);
            if (b.separator)
                continue;
            const int down = b.checked ? 1 : 0;
            // Half the width less 8 centres a 16-pixel picture. For a button 24 wide at left 100
            // that is x = 104, and 106 when checked, with the picture one row lower too.
            painter.drawImage(roundHalfEven(b.rect.width() / 2.0 + b.rect.left() - 8 + 2 * down),
                              b.rect.top() + 2 + down, m_picture);
        }
    }
    const QImage& image() const { return m_target; }

private:
    struct Button {
        QRect rect;
        bool separator;
        bool checked;
        QImage piece;
    };
    struct Slice {
        QRect to;
        QRect from;
    };
    void stretch(QImage& target, std::initializer_list<Slice> slices) const
    {
        QImage skin = m_skin;
        const gdi::HDC to = gdi::createImageDC(&target);
        const gdi::HDC from = gdi::createImageDC(&skin);
        gdi::SetStretchBltMode(to, gdi::HALFTONE);
        for (const Slice& s : slices)
            gdi::StretchBlt(to, s.to.x(), s.to.y(), s.to.width(), s.to.height(), from, s.from.x(), s.from.y(),
                       s.from.width(), s.from.height(), gdi::SRCCOPY);
        gdi::ReleaseDC(from);
        gdi::ReleaseDC(to);
    }
    // A skin piece (or, for -1, the separator cell) at a size, with the key colour transparent.
    QImage prepared(int piece, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        const int w = size.width(), h = size.height(), sx = 15 * piece;
        // The separator cell keeps its width and is stretched only in height. Other pieces are cut
        // in nine: corners are copied 5 by 5, edges stretch one way and the centre both ways, so a
        // button under 10 pixels wide or high would give slices of negative size. Piece 2 takes
        // its columns from x = 30, 35 and 40.
        if (piece < 0)
            stretch(image, {{QRect(0, 0, w, 7), QRect(187, 0, w, 7)},
                            {QRect(0, 7, w, h - 14), QRect(187, 7, w, 9)},
                            {QRect(0, h - 7, w, 7), QRect(187, 16, w, 7)}});
        else
            stretch(image, {{QRect(0, 0, 5, 5), QRect(sx, 0, 5, 5)},
                            {QRect(w - 5, 0, 5, 5), QRect(sx + 10, 0, 5, 5)},
                            {QRect(5, 0, w - 10, 5), QRect(sx + 5, 0, 5, 5)},
                            {QRect(0, 5, 5, h - 10), QRect(sx, 5, 5, 13)},
                            {QRect(5, 5, w - 10, h - 10), QRect(sx + 5, 5, 5, 13)},
                            {QRect(w - 5, 5, 5, h - 10), QRect(sx + 10, 5, 5, 13)},
                            {QRect(0, h - 5, 5, 5), QRect(sx, 18, 5, 5)},
                            {QRect(5, h - 5, w - 10, 5), QRect(sx + 5, 18, 5, 5)},
                            {QRect(w - 5, h - 5, 5, 5), QRect(sx + 10, 18, 5, 5)}});
        // The key is read from the skin itself, alpha masked off. It is compared after stretching,
        // so a pixel where averaging mixed the key with another colour normally no longer matches
        // and stays opaque.
        const QRgb key = m_skin.pixel(219, 1) & 0xFFFFFF;
        QImage keyed(size, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb* to = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < w; ++x)
                to[x] = (from[x] & 0xFFFFFF) == key ? 0u : from[x] | 0xFF000000u;
        }
        return keyed;
    }

    QImage m_target;
    QImage m_skin;
    QImage m_band;
    QImage m_picture;
    std::vector<Button> m_buttons;
};

void BM_ToolbarSkinnedPainting(benchmark::State& state)
{
    // Declared before the skinner, so the skinner is destroyed while the toolbar's window still
    // exists.
    FormatToolbar toolbar;
    cSubclassToolBar skinner;
    skinner.SubClassToolBar(hwndOf(&toolbar.bar), false);
    const QImage skin = bitmapResource(QStringLiteral("BITMAP_0"));
    skinner.SetSkinPicture(PictureObject::fromImage(skin));
    PlainSkinnedToolbar plain(toolbar, skin);
    // One untimed paint each fills both images for the comparison below and keeps first-use work
    // out of the rounds.
    toolbar.paint();
    plain.paint();
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_DUMP")) {
        toolbar.target.save(QStringLiteral("/tmp/toolbar-figure.png"));
        plain.image().save(QStringLiteral("/tmp/toolbar-floor.png"));
    }
    const int differing = bench::differingPixels(toolbar.target, plain.image());
    const bench::Rounds rounds =
        bench::alternate(state, 20, bench::Clock::Thread, [&] { toolbar.paint(); }, [&] { plain.paint(); });
    benchmark::DoNotOptimize(toolbar.target.constBits());
    bench::report(state, "plain QPainter skinned picture", rounds,
                  "differing pixels " + std::to_string(differing));
}
BENCHMARK(BM_ToolbarSkinnedPainting)->Iterations(15)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the widgets need a QApplication alive around the
// benchmarks.
int main(int argc, char** argv)
{
    // The platform is chosen while QApplication is constructed, so the variable has to be set
    // before it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
