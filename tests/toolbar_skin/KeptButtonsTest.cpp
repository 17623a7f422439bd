// The skinner keeps what it read of the buttons between repaints. After any change to the
// buttons, a skinner that painted the toolbar before must paint exactly what a skinner that
// never saw the earlier buttons paints.
#include "platform/controls/PictureObject.h"
#include "platform/controls/ToolbarButton.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/win/WindowHandles.h"
#include "tests/toolbar_skin/SkinnedBar.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

QImage solid(QRgb colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Four buttons with the picture `picture` (one with a caption) around a separator.
void build(SkinnedBar& bar, const QString& picture = QStringLiteral("a"))
{
    bar.normal().add(QStringLiteral("a"), solid(0xFFFF0000));
    bar.normal().add(QStringLiteral("b"), solid(0xFF00A000));
    bar.add(BTNS_BUTTON);
    bar.add(BTNS_BUTTON, QStringLiteral("Enviar"));
    bar.add(BTNS_SEP);
    bar.add(BTNS_CHECKGROUP);
    bar.add(BTNS_DROPDOWN);
    for (int button : {1, 2, 4, 5})
        bar.bar().setButtonImage(button, picture);
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

TEST(KeptButtons, AfterAChangeTheSkinnerPaintsWhatAFreshSkinnerPaints)
{
    ImageList hotList{QSize(16, 16)};
    hotList.add(QStringLiteral("a"), solid(0xFF0000FF));
    const struct {
        const char* name;
        std::function<void(SkinnedBar&)> change;
    } cases[] = {
        {"checked", [](SkinnedBar& bar) { bar.bar().setButtonValue(4, true); }},
        {"disabled", [](SkinnedBar& bar) { bar.bar().setButtonEnabled(2, false); }},
        {"hidden, the rest moving left", [](SkinnedBar& bar) { bar.bar().setButtonVisible(1, false); }},
        {"another picture", [](SkinnedBar& bar) { bar.bar().setButtonImage(5, QStringLiteral("b")); }},
        {"a button added", [](SkinnedBar& bar) { bar.add(BTNS_BUTTON, QStringLiteral("Nuevo")); }},
        {"a hot list", [&](SkinnedBar& bar) {
             bar.bar().setButtonValue(1, true); // shown from the hot list
             bar.bar().toolbarWindow()->setHotImageList(&hotList);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBar kept;
        build(kept);
        ASSERT_TRUE(kept.attach(blueSkin()));
        const QImage before = kept.shot();
        c.change(kept);
        const QImage after = kept.shot();

        SkinnedBar fresh;
        build(fresh);
        c.change(fresh);
        ASSERT_TRUE(fresh.attach(blueSkin()));
        const QImage expected = fresh.shot();

        EXPECT_GT(differingPixels(before, expected), 0) << "the change shows";
        EXPECT_EQ(differingPixels(after, expected), 0);
    }
}

TEST(KeptButtons, ASkinnerMovedToAnotherToolbarPaintsThatToolbarsButtons)
{
    // Built by the same steps, the two toolbars have seen as many changes.
    SkinnedBar first;
    build(first, QStringLiteral("a"));
    SkinnedBar second;
    build(second, QStringLiteral("b"));
    cSubclassToolBar moving;
    ASSERT_TRUE(moving.SubClassToolBar(hwndOf(&first.bar()), false));
    moving.SetSkinPicture(PictureObject::fromImage(blueSkin()));
    const QImage firstShot = first.shot();
    ASSERT_TRUE(moving.SubClassToolBar(hwndOf(&second.bar()), false));
    const QImage moved = second.shot();
    moving.UnSubClassToolBar(false);

    ASSERT_TRUE(second.attach(blueSkin()));
    const QImage expected = second.shot();
    EXPECT_GT(differingPixels(firstShot, expected), 0) << "the toolbars differ";
    EXPECT_EQ(differingPixels(moved, expected), 0);
}

} // namespace
