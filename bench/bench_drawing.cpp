// The menus draw every icon through the masked and embossed copies and every caption through
// DrawText, each on its own surface, so these must stay close to what Qt needs for the same
// pixels. Each benchmark is timed beside its floor, the plain QPainter way of doing the same
// visible work, whose pixels are compared with ours before the timing.
#include "PixelDifference.h"
#include "SideBySide.h"
#include "drawing/cMemDC.h"
#include "platform/gdi/Gdi.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QStaticText>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace velmora;

constexpr QRgb kMagenta = 0xFFFF00FFu;
const QColor kHighlight(250, 250, 250);
const QColor kShadow(128, 128, 128);

// A size x size picture: a dark ring and a red square on magenta (or white) ground.
QImage sampleImage(int size, QRgb ground)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, std::max(1, size / 8)));
    painter.drawEllipse(QRect(size / 8, size / 8, size * 3 / 4, size * 3 / 4));
    painter.fillRect(QRect(size / 3, size / 3, size / 3, size / 3), Qt::red);
    return image;
}

// A surface holding the picture, and a caller's context to copy it onto.
struct Scene {
    explicit Scene(int size, QRgb ground) : target(size + 1, size + 1, QImage::Format_RGB32)
    {
        target.fill(Qt::white);
        targetDc = gdi::createImageDC(&target);
        surface.Init(size, size);
        const gdi::HBITMAP bitmap = gdi::createBitmapFromImage(sampleImage(size, ground));
        surface.PaintBitmap(bitmap, 0, 0, size, size);
        gdi::DeleteObject(bitmap);
    }
    ~Scene() { gdi::ReleaseDC(targetDc); }

    QImage target;
    gdi::HDC targetDc;
    cMemDC surface;
};

std::string pixelNote(const QImage& figure, const QImage& floor)
{
    return "differing pixels " + std::to_string(bench::differingPixels(figure, floor));
}

// The floor's target: the same size and ground as the scene's.
QImage floorTarget(int size)
{
    QImage target(size + 1, size + 1, QImage::Format_RGB32);
    target.fill(Qt::white);
    return target;
}

// The plain way to copy all but the key colour: the key turned into transparency, then one
// drawImage. The picture is keyed once, beforehand: a transparent copy reads the surface as it
// is at that moment and so keys it on every call, which makes this a lower bound.
struct KeyedCopy {
    explicit KeyedCopy(const QImage& picture)
        : keyed(picture.size(), QImage::Format_ARGB32_Premultiplied)
    {
        const QImage source = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            QRgb* to = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < source.width(); ++x)
                to[x] = (from[x] & 0xFFFFFF) == (kMagenta & 0xFFFFFF) ? 0u : from[x] | 0xFF000000u;
        }
    }
    void draw(QImage& target) const
    {
        QPainter painter(&target);
        painter.drawImage(0, 0, keyed);
    }
    QImage keyed;
};

void TransBlt(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    Scene scene(size, kMagenta);
    KeyedCopy floor(sampleImage(size, kMagenta));
    QImage target = floorTarget(size);
    scene.surface.TransBlt(scene.targetDc);
    floor.draw(target);
    const std::string note = pixelNote(scene.target, target);
    const bench::Rounds rounds = bench::alternate(
        state, size < 64 ? 2000 : 100, bench::Clock::Thread, [&] { scene.surface.TransBlt(scene.targetDc); },
        [&] { floor.draw(target); });
    benchmark::DoNotOptimize(target.constBits());
    bench::report(state, "picture keyed once, then one drawImage per call (a lower bound)", rounds, note);
}

// The plain way to draw the embossed shape: the dark pixels as a one-bit image, shown once in
// each colour.
void embossedCopy(const QImage& source, QImage& target)
{
    QImage shape = source.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    const bool darkIsZero = qGray(shape.color(0)) < 128;
    QPainter painter(&target);
    for (const auto& [colour, offset] : {std::pair{kHighlight, 1}, std::pair{kShadow, 0}}) {
        shape.setColor(darkIsZero ? 0 : 1, colour.rgba());
        shape.setColor(darkIsZero ? 1 : 0, 0u);
        painter.drawImage(offset, offset, shape);
    }
}

void DisabledBlt(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    Scene scene(size, 0xFFFFFFFFu);
    const ColorValue highlight = fromQColor(kHighlight), shadow = fromQColor(kShadow);
    const QImage source = sampleImage(size, 0xFFFFFFFFu);
    QImage target = floorTarget(size);
    const auto figure = [&] {
        scene.surface.DisabledBlt(scene.targetDc, 0, 0, 0, 0, 0, 0, 0xFFFFFF, highlight, shadow);
    };
    figure();
    embossedCopy(source, target);
    const std::string note = pixelNote(scene.target, target);
    const bench::Rounds rounds = bench::alternate(state, size < 64 ? 1000 : 50, bench::Clock::Thread, figure,
                                                  [&] { embossedCopy(source, target); });
    benchmark::DoNotOptimize(target.constBits());
    bench::report(state, "one-bit shape drawn twice with QPainter", rounds, note);
}

QStringList twentyLines()
{
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("Línea %1 del mensaje, con algo de texto").arg(i);
    return lines;
}

// The same twenty lines, kept laid out between calls as the text layer keeps its shaped glyphs,
// drawn on a cleared surface.
struct StaticLines {
    explicit StaticLines(const QFont& face, int lineHeight)
        : font(face)
        , height(lineHeight)
    {
        for (const QString& line : twentyLines()) {
            lines.emplace_back(line);
            lines.back().setTextFormat(Qt::PlainText);
            lines.back().prepare(QTransform(), font);
        }
    }
    void draw(QImage& target) const
    {
        target.fill(Qt::white);
        QPainter painter(&target);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (size_t i = 0; i < lines.size(); ++i)
            painter.drawStaticText(0, static_cast<int>(i) * height, lines[i]);
    }
    QFont font;
    int height;
    std::vector<QStaticText> lines;
};

void DrawText(benchmark::State& state)
{
    const QString text = twentyLines().join(QLatin1Char('\n'));
    QImage figureTarget(320, 400, QImage::Format_RGB32);
    const gdi::HDC figureDc = gdi::createImageDC(&figureTarget);
    cMemDC surface;
    surface.Init(320, 400, {}, figureDc);
    FontObject font;
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(8.25);
    surface.Font(font);
    surface.BackStyle(gdi::TRANSPARENT);
    surface.ForeColor(0x000000);
    const auto figure = [&] {
        surface.FillRect(0, 0, 320, 400, 0xFFFFFF);
        int left = 0, top = 0, right = 320, bottom = 400;
        surface.DrawText(text, left, top, right, bottom);
    };
    // The floor's font is the one the text layer resolved, so that both draw the same glyphs.
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(11);
    face.setKerning(false);
    face.setStyleStrategy(QFont::NoSubpixelAntialias);
    const StaticLines floor(face, surface.FontHeight());
    QImage floorImage(320, 400, QImage::Format_RGB32);
    figure();
    floor.draw(floorImage);
    const std::string note = pixelNote(figureTarget, floorImage);
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_DUMP")) {
        figureTarget.save(QStringLiteral("/tmp/drawtext-figure.png"));
        floorImage.save(QStringLiteral("/tmp/drawtext-floor.png"));
    }
    const bench::Rounds rounds = bench::alternate(state, 100, bench::Clock::Thread, figure, [&] { floor.draw(floorImage); });
    benchmark::DoNotOptimize(floorImage.constBits());
    bench::report(state, "QStaticText, cleared surface", rounds, note);
    surface.Destroy();
    gdi::ReleaseDC(figureDc);
}

BENCHMARK(TransBlt)->Arg(16)->Arg(200)->Iterations(15);
BENCHMARK(DisabledBlt)->Arg(16)->Arg(200)->Iterations(15);
BENCHMARK(DrawText)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
