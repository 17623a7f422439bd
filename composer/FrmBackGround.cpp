#include "composer/FrmBackGround.h"

#include "platform/core/Twips.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/ImageFileFilters.h"

#include <QLineEdit>
#include <QPushButton>

namespace velmora {

namespace {

// The client area: the design's outer size would cut the buttons off under a title bar.
constexpr double kWidth = 7155;
constexpr double kHeight = 1485;

void placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

FrmBackGround::FrmBackGround(QWidget* owner, HtmlDocument* document)
    : QDialog(owner)
    , m_document(document)
    , m_text1(new QLineEdit(this))
    , m_btnExaminar(new QPushButton(QStringLiteral("Examinar"), this))
    , m_command3(new QPushButton(QStringLiteral("&Aceptar"), this))
    , m_command2(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Imagen de fondo"));
    setModal(true);
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    placeTwips(m_text1, 240, 360, 5415, 375);
    placeTwips(m_btnExaminar, 5760, 360, 1335, 375);
    placeTwips(m_command3, 3600, 960, 1695, 375);
    placeTwips(m_command2, 5400, 960, 1695, 375);

    // Enter is "&Aceptar" unless another button has the focus; Esc is "&Cancelar".
    m_command3->setDefault(true);
    connect(m_btnExaminar, &QPushButton::clicked, this, &FrmBackGround::BtnExaminar_Click);
    connect(m_command3, &QPushButton::clicked, this, &FrmBackGround::Command3_Click);
    connect(m_command2, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmBackGround::showEvent(QShowEvent* event)
{
    // Centred on its owner.
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        const QSize outer = frameGeometry().size();
        move(frame.center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    QDialog::showEvent(event);
}

void FrmBackGround::BtnExaminar_Click()
{
    // The chosen path as the dialog gives it: no blanks to strip from a buffer here.
    const QStringList files = openFileDialog(this, imageFileFilters(), false);
    if (!files.isEmpty())
        m_text1->setText(files.first());
}

void FrmBackGround::Command3_Click()
{
    // As typed, also when empty: an empty text takes the picture away.
    if (m_document)
        m_document->setBodyBackground(m_text1->text());
    accept();
}

} // namespace velmora
