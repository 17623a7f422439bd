// The sending sheet over the real composer window: its place, its layout, the wheel, the click.
#include "composer/Form1.h"
#include "composer/FrmProgress.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "tests/support/TestPaths.h"

#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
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

TEST_F(FrmProgressTest, TheWheelIsCentredFromTheMiddleDownAndTheLabelThousandTwipsBelowIt)
{
    // At 15 twips a pixel. The wheel is 675 twips (45 pixels) square; its left edge is W/2 - 337.5
    // and its top H/2; the label's top is 1000 twips below the wheel's, taken to whole pixels.
    const struct {
        QSize size;
        int wheelLeft, wheelTop, labelTop;
    } cases[] = {
        // 12000 / 2 - 337.5 = 5662.5 twips = 377.5 pixels -> 378; 9000 / 2 = 4500 -> 300;
        // 5500 twips = 366.7 -> 367.
        {QSize(800, 600), 378, 300, 367},
        // 7755 / 2 - 337.5 = 3540 twips = 236; 4995 / 2 = 2497.5 twips = 166.5 -> 166 (halves to
        // even); 3497.5 twips = 233.2 -> 233.
        {QSize(517, 333), 236, 166, 233},
    };
    for (const auto& c : cases) {
        progress->resize(c.size);
        const QLabel* wheel = progress->Image1();
        const QLabel* label = progress->Label1();
        EXPECT_EQ(wheel->geometry(), QRect(c.wheelLeft, c.wheelTop, 45, 45)) << c.size.width();
        EXPECT_EQ(label->y(), c.labelTop) << c.size.width();
        EXPECT_LE(std::abs(label->x() + label->width() / 2.0 - c.size.width() / 2.0), 1.0) << c.size.width();
        // "Cancelar" is centred 240 twips (16 pixels) below the label.
        const QPushButton* cancel = progress->CmdCancelar();
        EXPECT_EQ(cancel->y(), label->geometry().bottom() + 1 + 16) << c.size.width();
        EXPECT_LE(std::abs(cancel->x() + cancel->width() / 2.0 - c.size.width() / 2.0), 1.0) << c.size.width();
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

    // Fourteen ticks: once round and on to the second frame; the counter drops back after 12.
    const int frames[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2};
    const int counters[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2};
    for (int tick = 0; tick < 14; ++tick) {
        progress->Timer1_Timer();
        const int frame = progress->shownFrame();
        EXPECT_EQ(frame, frames[tick]) << "tick " << tick + 1;
        EXPECT_EQ(progress->frameCounter(), counters[tick]) << "tick " << tick + 1;
        const QImage shown = progress->Image1()->pixmap().toImage();
        EXPECT_EQ(shown, progress->ImageList1().image(frames[tick] - 1).convertToFormat(shown.format()))
            << "tick " << tick + 1;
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

TEST_F(FrmProgressTest, CancelarAsksOnceAndLeavesTheSheetUp)
{
    QSignalSpy asked(progress.data(), &FrmProgress::cancelRequested);
    EXPECT_EQ(progress->CmdCancelar()->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(progress->CmdCancelar(), Qt::LeftButton);
    QTest::mouseClick(progress->CmdCancelar(), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(progress->CmdCancelar()->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(progress.isNull()) << "the send closes the sheet when it has ended";
}

TEST_F(FrmProgressTest, AClickClosesIt)
{
    QTest::mouseClick(progress, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(progress.isNull());
}
