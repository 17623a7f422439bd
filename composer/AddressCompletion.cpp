#include "composer/AddressCompletion.h"

#include "composer/Form1.h"
#include "composer/UserFolders.h"
#include "menus/ctxHookMenu.h"
#include "platform/controls/FontObject.h"
#include "platform/core/Color.h"
#include "platform/mail/Maildir.h"
#include "platform/mail/UsedAddresses.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace velmora {

namespace {
constexpr int kLettersBeforeOffering = 2;

const QRegularExpression& separator()
{
    static const QRegularExpression pattern(QStringLiteral("[,;]"));
    return pattern;
}

// Completes the last address of a list, keeping the ones before it as typed.
class AddressCompleter : public QCompleter {
public:
    AddressCompleter(QStringListModel* model, QLineEdit* field)
        : QCompleter(model, field)
        , m_field(field)
    {
        setCaseSensitivity(Qt::CaseInsensitive);
        setFilterMode(Qt::MatchContains);
        setModelSorting(QCompleter::UnsortedModel);
        setCompletionMode(QCompleter::PopupCompletion);
    }

    QStringList splitPath(const QString& path) const override
    {
        const QString typed = path.section(separator(), -1).trimmed();
        // A string no address holds offers nothing: until enough is typed, and once the address
        // typed is whole (a list that could only repeat it would stand in the way of the next click).
        if (typed.size() < kLettersBeforeOffering || isWholeAddress(typed))
            return {QStringLiteral("\u0001")};
        return {typed};
    }

    bool isWholeAddress(const QString& typed) const
    {
        const QStringList addresses = static_cast<const QStringListModel*>(model())->stringList();
        return std::any_of(addresses.begin(), addresses.end(), [&typed](const QString& address) {
            return address.compare(typed, Qt::CaseInsensitive) == 0
                || address.endsWith(u'<' + typed + u'>', Qt::CaseInsensitive);
        });
    }

    QString pathFromIndex(const QModelIndex& index) const override
    {
        const QString text = m_field->text();
        const qsizetype last = text.lastIndexOf(separator());
        const QString before = last < 0 ? QString() : text.left(last + 1) + u' ';
        return before + index.data().toString();
    }

private:
    QLineEdit* m_field;
};

// The list's rows as menu items: the menus' font and colours, the selection boxed.
class MenuLikeDelegate : public QStyledItemDelegate {
public:
    MenuLikeDelegate(const Form1& form, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const MenuColors& c = menus().look().colors();
        const QRect box = option.rect.adjusted(1, 0, -1, -1);
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, toQColor(c.menuBackground));
        if (selected) {
            painter->fillRect(box, toQColor(c.selectionFill));
            painter->setPen(toQColor(c.selectionBorder));
            painter->drawRect(box.adjusted(0, 0, -1, -1));
        }
        painter->setFont(font());
        painter->setPen(toQColor(selected ? c.selectedText : c.text));
        painter->drawText(option.rect.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(index.data().toString()) + 12, std::max(menus().look().itemHeight(), metrics.height() + 4)};
    }

    QFont font() const
    {
        QFont shown(menus().font().name());
        shown.setPointSizeF(menus().font().size());
        return shown;
    }

private:
    // The menu control comes to life after the fields; the list is drawn only once both are.
    const ctxHookMenu& menus() const { return *m_form.ctxHookMenu1(); }

    const Form1& m_form;
};
} // namespace

AddressCompletion::AddressCompletion(Form1& form)
    : QObject(&form)
    , m_form(form)
    , m_addresses(new QStringListModel(this))
{
    for (QLineEdit* field : {m_form.TxtPara(), m_form.TxtCC(), m_form.TxtCCO()}) {
        auto* completer = new AddressCompleter(m_addresses, field);
        QAbstractItemView* list = completer->popup();
        auto* delegate = new MenuLikeDelegate(m_form, list);
        list->setItemDelegate(delegate);
        field->setCompleter(completer);
        // The folder is read when the user first types an address, not at start; the frame takes
        // the colours of the skin shown then.
        connect(field, &QLineEdit::textEdited, this, [this, list, delegate] {
            if (!m_read)
                refresh();
            list->setFont(delegate->font());
            const MenuColors& c = m_form.ctxHookMenu1()->look().colors();
            const QString frame = QStringLiteral("QAbstractItemView { border: 1px solid %1; background: %2; }")
                                      .arg(toQColor(c.border).name(), toQColor(c.menuBackground).name());
            if (list->styleSheet() != frame)
                list->setStyleSheet(frame);
        });
    }
    // Leaving the field leaves its list: the list would otherwise take the next click.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from) {
        for (QLineEdit* field : {m_form.TxtPara(), m_form.TxtCC(), m_form.TxtCCO()}) {
            if (from == field && field->completer())
                field->completer()->popup()->hide();
        }
    });
    connect(&m_form, &Form1::messageSent, this, [this] {
        if (m_read)
            refresh();
    });
}

void AddressCompletion::refresh()
{
    m_read = true;
    m_addresses->setStringList(mail::usedAddresses(mail::Maildir(sentFolder())));
}

} // namespace velmora
