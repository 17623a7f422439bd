/*
 * Builds a modal form around one address field, which the caller fills through the constructor and
 * reads back with address() once the dialog is accepted. The accept button is enabled only while
 * the trimmed text is not empty.
 */
#include "platform/editing/LinkDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

LinkDialog::LinkDialog(QWidget* owner, const QString& address)
    : QDialog(owner)
    , m_address(new QLineEdit(address, this))
    , m_ok(new QPushButton(QStringLiteral("Aceptar"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(QStringLiteral("Hipervínculo"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("&Dirección URL:"), this);
    label->setBuddy(m_address);
    m_address->setMinimumWidth(320);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_address);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_ok->setDefault(true);
    const auto allowOk = [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); };
    // The field received its text before the connection below existed, so the first state is
    // worked out by hand. An address of blanks alone leaves the button disabled.
    allowOk(address);
    connect(m_address, &QLineEdit::textChanged, this, allowOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString LinkDialog::address() const
{
    // Trimmed like the test in allowOk, so an address accepted with the button is not empty.
    return m_address->text().trimmed();
}

} // namespace velmora
