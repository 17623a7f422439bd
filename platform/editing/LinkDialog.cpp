/*
 * Builds a modal form around one address field and turns what stands in it into the target of a
 * link. The constructor fills the field and ties the accept button to its text; address() then
 * passes the text through linkAddress(), which is static and needs no dialog. The field itself is
 * never rewritten, so the caller has to take the result from address().
 */
#include "platform/editing/LinkDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace velmora {

namespace {

const QString kWebPrefix = QStringLiteral("http://");

bool hasScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(address).hasMatch();
}

} // namespace

QString LinkDialog::linkAddress(const QString& typed)
{
    QString address = typed.trimmed();
    // The offered prefix left in front of an address pasted or typed whole.
    if (address.startsWith(kWebPrefix, Qt::CaseInsensitive)) {
        QString rest = address.mid(kWebPrefix.size());
        static const QRegularExpression schemeWithoutColon(QStringLiteral("^(https?|ftp)//"), QRegularExpression::CaseInsensitiveOption);
        rest.replace(schemeWithoutColon, QStringLiteral("\\1://"));
        if (hasScheme(rest))
            address = rest;
    }
    if (address.isEmpty() || hasScheme(address))
        return address;
    // Without a scheme the engine would take it for a place inside the message.
    if (address.contains(QLatin1Char('@')) && !address.contains(QLatin1Char('/')))
        return QStringLiteral("mailto:") + address;
    return kWebPrefix + address;
}

LinkDialog::LinkDialog(QWidget* owner, const QString& address)
    : QDialog(owner)
    , m_address(new QLineEdit(address.isEmpty() ? kWebPrefix : address, this))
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

    // Selected, so that what is typed or pasted replaces it.
    m_address->selectAll();
    m_ok->setDefault(true);
    // The bare prefix counts as no address, so a new link cannot be accepted until something is
    // added to it.
    const auto allowOk = [this](const QString& text) {
        const QString trimmed = text.trimmed();
        m_ok->setEnabled(!trimmed.isEmpty() && trimmed.compare(kWebPrefix, Qt::CaseInsensitive) != 0);
    };
    // The field got its text before the connection below exists, so the first state of the button
    // has to be set by hand.
    allowOk(m_address->text());
    connect(m_address, &QLineEdit::textChanged, this, allowOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString LinkDialog::address() const
{
    return linkAddress(m_address->text());
}

} // namespace velmora
