// The sending sheet over the real composer window: its place, its layout, the wheel, the click.
#include "composer/Form1.h"
#include "composer/FrmProgress.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "tests/support/TestPaths.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
class FrmProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogicalDpiForTests(96);
        setProgramFolder(sourceDir() + QStringLiteral("/resources"));
        form = std::make_unique<Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        progress = new FrmProgress(form.get());
        progress->Form_Load();
        progress->show();
    }

    void TearDown() override
    {
        form.reset();
        setProgramFolder(QString());
        setLogicalDpiForTests(0);
    }

    std::unique_ptr<Form1> form;
    QPointer<FrmProgress> progress;
};
} // namespace

TEST_F(FrmProgressTest, CoversExactlyTheInnerArea)
{
    const QWidget* inner = form->centralWidget();
    EXPECT_EQ(progress->mapToGlobal(QPoint(0, 0)), inner->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(progress->size(), inner->size());
    // The menu bar stays visible above it; the frame and caption are outside any child.
    ASSERT_TRUE(form->menuBar()->isVisible());
    EXPECT_GE(progress->geometry().top(), form->menuBar()->geometry().bottom() + 1);
    // It takes its place once: a later resize of the window leaves it where it was.
    const QRect placed = progress->geometry();
    form->resize(form->width() + 40, form->height() + 30);
    EXPECT_EQ(progress->geometry(), placed);
}

TEST_F(FrmProgressTest, TheLabelSitsThousandTwipsBelowTheCentredWheel)
{
    for (const QSize size : {QSize(800, 600), QSize(517, 333)}) {
        progress->resize(size);
        const QLabel* wheel = progress->Image1();
        const QLabel* label = progress->Label1();
        EXPECT_EQ(wheel->size(), QSize(45, 45)); // 675 twips
        EXPECT_EQ(wheel->y(), twipsToPixels(pixelsToTwips(size.height()) / 2));
        EXPECT_LE(std::abs(wheel->x() + wheel->width() / 2.0 - size.width() / 2.0), 1.0);
        EXPECT_LE(std::abs(label->x() + label->width() / 2.0 - size.width() / 2.0), 1.0);
        EXPECT_EQ(label->y() - wheel->y(), 67) << size.width(); // 1000 twips at 15 twips a pixel
    }
    EXPECT_EQ(progress->Label1()->text(), QStringLiteral("Enviando..."));
    EXPECT_EQ(progress->Label1()->font().pointSize(), 24);
}

TEST_F(FrmProgressTest, TheWheelShowsFramesOneToTwelveEveryHundredMilliseconds)
{
    EXPECT_EQ(progress->Timer1()->interval(), 100);
    EXPECT_TRUE(progress->Timer1()->isActive());
    ASSERT_EQ(progress->ImageList1().count(), 12);
    EXPECT_EQ(progress->frameCounter(), 0);
    EXPECT_EQ(progress->shownFrame(), 1);

    for (int tick = 0; tick < 30; ++tick) {
        progress->Timer1_Timer();
        const int frame = progress->shownFrame();
        EXPECT_EQ(frame, tick % 12 + 1);
        EXPECT_EQ(progress->Image1()->pixmap().toImage(), progress->ImageList1().image(frame - 1).convertToFormat(
                                                               progress->Image1()->pixmap().toImage().format()));
        EXPECT_GE(progress->frameCounter(), 0);
        EXPECT_LE(progress->frameCounter(), 11);
    }
}

TEST_F(FrmProgressTest, PaintsWhiteAtOpacityTwoHundred)
{
    QImage sheet(progress->size(), QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    progress->render(&sheet, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(sheet.pixel(2, 2), qRgba(255, 255, 255, 200));
    EXPECT_EQ(sheet.pixel(sheet.width() - 3, sheet.height() - 3), qRgba(255, 255, 255, 200));
}

TEST_F(FrmProgressTest, AClickClosesIt)
{
    QTest::mouseClick(progress, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(progress.isNull());
}
