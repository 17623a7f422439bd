/*
 * Covers the owner window's inner area with a half-transparent white sheet that shows a turning
 * wheel, a caption and a cancel button. The constructor builds the parts and starts the timer;
 * Form_Load then shows the first picture and fits the sheet over the owner, and each resize lays
 * the parts out again. The button only emits cancelRequested and leaves the sheet up, while a full
 * click on the sheet itself closes it.
 */
#include "composer/FrmProgress.h"

#include "platform/core/Resources.h"
#include "platform/core/Twips.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace velmora {

namespace {
constexpr int kOpacity = 200; // of 255
constexpr double kImageSize = 675;      // twips
constexpr double kLabelBelowImage = 1000; // twips from the wheel's top to the label's
constexpr double kButtonBelowLabel = 240;  // twips from the label's bottom to the button's top
constexpr int kFrames = 12;
constexpr int kTimerInterval = 100; // ms

// The sheet's pieces show through as the sheet does.
void fadeLikeTheSheet(QWidget* widget)
{
    // Each widget needs its own effect, since Qt lets an effect serve one widget at a time; the
    // widget then owns it.
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(kOpacity / 255.0);
    widget->setGraphicsEffect(effect);
}
} // namespace

FrmProgress::FrmProgress(QMainWindow* owner)
    : QWidget(owner)
    , m_owner(owner)
{
    // Closing also deletes the sheet, so it must be created with new, and plain pointers to it
    // dangle afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    m_image1 = new QLabel(this);
    m_image1->setScaledContents(true);
    // Only the size lasts; Form_Resize replaces the position.
    m_image1->setGeometry(twipsToPixels(1680), twipsToPixels(1080), twipsToPixels(kImageSize), twipsToPixels(kImageSize));
    fadeLikeTheSheet(m_image1);

    m_label1 = new QLabel(QStringLiteral("Enviando..."), this);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(24);
    m_label1->setFont(font);
    m_label1->setAttribute(Qt::WA_TranslucentBackground);
    m_label1->adjustSize();
    m_label1->move(twipsToPixels(1080), twipsToPixels(1920));
    fadeLikeTheSheet(m_label1);

    m_cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    m_cmdCancelar->adjustSize();
    connect(m_cmdCancelar, &QPushButton::clicked, this, [this] {
        // Disabled before the signal goes out, so that one sheet sends at most one request by
        // click.
        m_cmdCancelar->setEnabled(false);
        Q_EMIT cancelRequested();
    });

    for (const QImage& frame : wheelFrames())
        m_imageList1.add(QString(), frame);

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(kTimerInterval);
    connect(m_timer1, &QTimer::timeout, this, &FrmProgress::Timer1_Timer);
    m_timer1->start();
}

void FrmProgress::Form_Load()
{
    showFrame(1);
    // Exactly the owner's inner area: below its menu bar, inside its frame.
    const QWidget* inner = m_owner->centralWidget() ? m_owner->centralWidget() : m_owner;
    setGeometry(QRect(inner->mapTo(m_owner, QPoint(0, 0)), inner->size()));
    raise();
}

void FrmProgress::Timer1_Timer()
{
    // Counts 1 to 12, then returns to 0 so that the next tick shows picture 1: a full turn takes
    // 12 x 100 ms = 1.2 s.
    ++m_counter;
    showFrame(m_counter);
    if (m_counter == kFrames)
        m_counter = 0;
}

void FrmProgress::showFrame(int number)
{
    m_shownFrame = number;
    // Numbers start at 1, the image list at 0.
    m_image1->setPixmap(QPixmap::fromImage(m_imageList1.image(number - 1)));
}

void FrmProgress::Form_Resize()
{
    const double w = pixelsToTwips(width());
    const double h = pixelsToTwips(height());
    const double imageWidth = pixelsToTwips(m_image1->width());
    // The wheel's top edge, not its middle, sits at half height. Label and button are then placed
    // from the pixels just set, so this order matters.
    m_image1->move(twipsToPixels(w / 2 - imageWidth / 2), twipsToPixels(h / 2));
    const double imageTop = pixelsToTwips(m_image1->y());
    const double labelWidth = pixelsToTwips(m_label1->width());
    m_label1->move(twipsToPixels(w / 2 - labelWidth / 2), twipsToPixels(imageTop + kLabelBelowImage));
    const double labelBottom = pixelsToTwips(m_label1->y() + m_label1->height());
    const double buttonWidth = pixelsToTwips(m_cmdCancelar->width());
    m_cmdCancelar->move(twipsToPixels(w / 2 - buttonWidth / 2), twipsToPixels(labelBottom + kButtonBelowLabel));
}

void FrmProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, kOpacity));
}

void FrmProgress::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmProgress::mousePressEvent(QMouseEvent*)
{
    // Without the base class call the press stays accepted and does not pass on to the owner.
    m_pressed = true;
}

void FrmProgress::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second click of a double click on "Enviar" lands on the sheet that the first one put
    // up; it must not take the sheet, and "Cancelar" with it, away again.
}

void FrmProgress::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the sheet before release closes nothing.
    if (m_pressed && rect().contains(event->position().toPoint()))
        close();
    // Still valid after close(), because Qt defers the deletion to the event loop.
    m_pressed = false;
}

} // namespace velmora
