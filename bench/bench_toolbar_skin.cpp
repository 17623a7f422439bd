// One full repaint of the format toolbar (23 buttons with their pictures), painted by the
// toolbar itself and painted from the skin bitmap through the skinner, off screen then copied.
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/Resources.h"
#include "platform/win/WindowHandles.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

struct FormatToolbar {
    FormatToolbar()
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(2, 2, 12, 12, QColor(40, 90, 200));
        for (int i = 1; i <= 18; ++i)
            images.add(QStringLiteral("k%1").arg(i), picture);
        bar.setImageList(&images);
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

void BM_ToolbarOwnPainting(benchmark::State& state)
{
    FormatToolbar toolbar;
    for (auto _ : state) {
        toolbar.paint();
        benchmark::DoNotOptimize(toolbar.target.constBits());
    }
}
BENCHMARK(BM_ToolbarOwnPainting)->Unit(benchmark::kMicrosecond);

void BM_ToolbarSkinnedPainting(benchmark::State& state)
{
    FormatToolbar toolbar;
    cSubclassToolBar skinner;
    skinner.SubClassToolBar(hwndOf(&toolbar.bar), false);
    skinner.SetSkinPicture(PictureObject::fromImage(bitmapResource(QStringLiteral("BITMAP_0"))));
    for (auto _ : state) {
        toolbar.paint();
        benchmark::DoNotOptimize(toolbar.target.constBits());
    }
}
BENCHMARK(BM_ToolbarSkinnedPainting)->Unit(benchmark::kMicrosecond);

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
