// The menus draw every icon through the masked and embossed copies and every caption through
// DrawText, each on its own surface, so these must stay close to what Qt needs for the same
// pixels. Each benchmark stands beside its floor, the plain QPainter way of doing the same
// visible work, and the run ends with the ratios (the 16 x 16 copies should stay within 3x).
#include "drawing/cMemDC.h"
#include "platform/gdi/Gdi.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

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

void TransBlt(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), kMagenta);
    for (auto _ : state)
        scene.surface.TransBlt(scene.targetDc);
    benchmark::DoNotOptimize(scene.target.constBits());
}

void TransBltFloor(benchmark::State& state)
{
    const QImage source = sampleImage(static_cast<int>(state.range(0)), kMagenta);
    QImage target(source.width() + 1, source.height() + 1, QImage::Format_RGB32);
    target.fill(Qt::white);
    for (auto _ : state) {
        QImage masked = source.convertToFormat(QImage::Format_ARGB32);
        masked.setAlphaChannel(source.createMaskFromColor(kMagenta, Qt::MaskOutColor));
        QPainter painter(&target);
        painter.drawImage(0, 0, masked);
    }
    benchmark::DoNotOptimize(target.constBits());
}

void DisabledBlt(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), 0xFFFFFFFFu);
    const ColorValue highlight = fromQColor(kHighlight), shadow = fromQColor(kShadow);
    for (auto _ : state)
        scene.surface.DisabledBlt(scene.targetDc, 0, 0, 0, 0, 0, 0, 0xFFFFFF, highlight, shadow);
    benchmark::DoNotOptimize(scene.target.constBits());
}

void DisabledBltFloor(benchmark::State& state)
{
    const QImage source = sampleImage(static_cast<int>(state.range(0)), 0xFFFFFFFFu);
    QImage target(source.width() + 1, source.height() + 1, QImage::Format_RGB32);
    target.fill(Qt::white);
    for (auto _ : state) {
        // The dark pixels as a one-bit shape, shown once in each colour.
        QImage shape = source.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
        const bool darkIsZero = qGray(shape.color(0)) < 128;
        QPainter painter(&target);
        for (const auto& [colour, offset] : {std::pair{kHighlight, 1}, std::pair{kShadow, 0}}) {
            shape.setColor(darkIsZero ? 0 : 1, colour.rgba());
            shape.setColor(darkIsZero ? 1 : 0, 0u);
            painter.drawImage(offset, offset, shape);
        }
    }
    benchmark::DoNotOptimize(target.constBits());
}

QString twentyLines()
{
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("Línea %1 del mensaje, con algo de texto").arg(i);
    return lines.join(QLatin1Char('\n'));
}

void DrawText(benchmark::State& state)
{
    const QString text = twentyLines();
    cMemDC surface;
    surface.Init(320, 400);
    FontObject font;
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(8.25);
    surface.Font(font);
    surface.BackStyle(gdi::TRANSPARENT);
    for (auto _ : state) {
        int left = 0, top = 0, right = 320, bottom = 400;
        surface.DrawText(text, left, top, right, bottom);
    }
}

void DrawTextFloor(benchmark::State& state)
{
    const QString text = twentyLines();
    QImage target(320, 400, QImage::Format_RGB32);
    target.fill(Qt::white);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(target.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    }
    benchmark::DoNotOptimize(target.constBits());
}

BENCHMARK(TransBlt)->Arg(16)->Arg(200);
BENCHMARK(TransBltFloor)->Arg(16)->Arg(200);
BENCHMARK(DisabledBlt)->Arg(16)->Arg(200);
BENCHMARK(DisabledBltFloor)->Arg(16)->Arg(200);
BENCHMARK(DrawText);
BENCHMARK(DrawTextFloor);

// Prints each benchmark's time as a multiple of its floor's, from the best of the repetitions:
// the machine is shared, and the best run is the one least disturbed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const auto known = m_times.find(run.run_name.str());
            const double time = run.GetAdjustedRealTime();
            if (known == m_times.end() || time < known->second)
                m_times[run.run_name.str()] = time;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTime as a multiple of the plain QPainter floor:\n");
        for (const auto& [name, time] : m_times) {
            const size_t slash = name.find('/');
            const std::string floorName = name.substr(0, slash) + "Floor" + (slash == std::string::npos ? "" : name.substr(slash));
            const auto floor = m_times.find(floorName);
            if (name.find("Floor") == std::string::npos && floor != m_times.end() && floor->second > 0)
                std::printf("  %-16s %5.2fx\n", name.c_str(), time / floor->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Three repetitions unless the command line asks otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=3";
    if (std::none_of(argv, argv + argc, [](const char* a) { return std::strstr(a, "--benchmark_repetitions") != nullptr; }))
        arguments.insert(arguments.begin() + 1, repetitions.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
