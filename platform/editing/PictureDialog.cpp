/*
 * Builds a modal form with a source field and an alternative text field, both filled from the
 * constructor's arguments, and leaves applying the result to the caller. Typing and browsing both
 * end in the source field, whose change signal decides whether OK can be pressed. The caller reads
 * the two values back through the accessors once the dialog has been accepted.
 */
#include "platform/editing/PictureDialog.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/editing/ImageFileFilters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

PictureDialog::PictureDialog(QWidget* owner, const QString& source, const QString& alternativeText)
    : QDialog(owner)
    , m_source(new QLineEdit(source, this))
    , m_alternative(new QLineEdit(alternativeText, this))
    , m_browse(new QPushButton(QStringLiteral("&Examinar..."), this))
    , m_ok(new QPushButton(QStringLiteral("Aceptar"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Imagen"));
    setModal(true);

    auto* sourceLabel = new QLabel(QStringLiteral("&Origen de la imagen:"), this);
    // The buddy makes the label's Alt shortcut move the focus to the field.
    sourceLabel->setBuddy(m_source);
    auto* alternativeLabel = new QLabel(QStringLiteral("&Texto alternativo:"), this);
    alternativeLabel->setBuddy(m_alternative);
    m_source->setMinimumWidth(300);

    auto* grid = new QGridLayout;
    grid->addWidget(sourceLabel, 0, 0);
    grid->addWidget(m_source, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    grid->addWidget(alternativeLabel, 1, 0);
    grid->addWidget(m_alternative, 1, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_ok->setDefault(true);
    // Set by hand because the field got its text before the connection below existed; a source of
    // only blanks leaves OK disabled.
    m_ok->setEnabled(!source.trimmed().isEmpty());
    connect(m_source, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_browse, &QPushButton::clicked, this, &PictureDialog::browse);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString PictureDialog::source() const
{
    // Trimmed as in the OK check, so a source accepted with that button is not empty.
    return m_source->text().trimmed();
}

QString PictureDialog::alternativeText() const
{
    return m_alternative->text();
}

void PictureDialog::browse()
{
    const QStringList files = openFileDialog(this, imageFileFilters(), false);
    // An empty list leaves the typed source alone; otherwise setText emits textChanged, which
    // enables OK.
    if (!files.isEmpty())
        m_source->setText(files.first());
}

} // namespace velmora
