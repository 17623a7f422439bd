/*
 * Builds a modal search form and turns its fields into one HtmlDocument::find call per press of
 * the default button. The answer comes back later through a callback, which reports a failed
 * search in a message box and emits searched with the outcome. No search position is kept here;
 * the document continues from its own selection.
 */
#include "platform/editing/FindDialog.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace velmora {

FindDialog::FindDialog(QWidget* owner, HtmlDocument* document)
    : QDialog(owner)
    , m_document(document)
    , m_text(new QLineEdit(this))
    , m_wholeWord(new QCheckBox(QStringLiteral("Sólo &palabras completas"), this))
    , m_matchCase(new QCheckBox(QStringLiteral("&Coincidir mayúsculas y minúsculas"), this))
    , m_up(new QRadioButton(QStringLiteral("&Arriba")))
    , m_down(new QRadioButton(QStringLiteral("A&bajo")))
    , m_findNext(new QPushButton(QStringLiteral("Buscar &siguiente"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Buscar"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("&Buscar:"), this);
    label->setBuddy(m_text);
    m_text->setMinimumWidth(220);

    auto* direction = new QGroupBox(QStringLiteral("Dirección"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    // The layout makes both buttons children of the group box, and sharing a parent is what makes
    // them exclude each other. findNext therefore reads only m_up.
    m_down->setChecked(true);

    auto* options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addWidget(m_findNext, 0, 3);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addWidget(m_cancel, 1, 3, Qt::AlignTop);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    m_findNext->setDefault(true);
    // An empty field emits no textChanged at the start, so the button is disabled by hand; the
    // connection below then keeps it in step with the text.
    m_findNext->setEnabled(false);
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) { m_findNext->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FindDialog::findNext()
{
    if (m_text->text().isEmpty())
        return;
    // The answer may arrive after the dialog has been deleted, so the callback holds a guarded
    // pointer instead of this.
    QPointer<FindDialog> self(this);
    m_document->find(m_text->text(), m_matchCase->isChecked(), m_up->isChecked(), m_wholeWord->isChecked(),
                     [self](bool found) {
                         if (!self)
                             return;
                         if (!found)
                             messageBox(self, QStringLiteral("Se ha terminado de buscar en el documento."),
                                        kMbOk | kMbIconInformation);
                         Q_EMIT self->searched(found);
                     });
}

} // namespace velmora
