/*
 * Asks the document for the state of its formatting commands and shows the answers on the toolbar.
 * Key and click signals start RefreshToolbarState, which sends all queries at once; answered
 * receives the reply, show spreads it over the controls, and a request that came meanwhile starts
 * another round.
 */
#include "composer/ToolbarState.h"

#include "composer/Form1.h"
#include "platform/controls/Toolbar.h"
#include "platform/editing/HtmlDocument.h"
#include "popups/CoolComboBox.h"

namespace velmora {

namespace {

struct ButtonState {
    int index;
    const char* command;
};

// Answers are matched to buttons by position: these nine take answers 0 to 8, the font name is 9
// and the size 10. Queries appended in another order would land on the wrong control.
constexpr ButtonState kButtons[] = {
    {1, "bold"},          {2, "Italic"},        {3, "Underline"},          {12, "JustifyLeft"},        {13, "JustifyCenter"},
    {14, "JustifyRight"}, {15, "JustifyFull"},  {19, "InsertOrderedList"}, {20, "InsertUnorderedList"},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));

} // namespace

ToolbarState::ToolbarState(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    connect(&m_form, &Form1::documentKeyDown, this, &ToolbarState::RefreshToolbarState);
    connect(&m_form, &Form1::documentClick, this, &ToolbarState::RefreshToolbarState);
}

void ToolbarState::RefreshToolbarState()
{
    HtmlDocument* document = m_form.HTML();
    if (!document)
        return;
    // A different document does not match, so a newly loaded page is queried at once.
    if (m_inFlight == document) {
        m_wanted = true;
        return;
    }
    m_inFlight = document;
    m_wanted = false;
    QList<HtmlDocument::CommandQuery> queries;
    for (const ButtonState& b : kButtons)
        queries.append({HtmlDocument::QueryKind::Value, QString::fromLatin1(b.command)});
    queries.append({HtmlDocument::QueryKind::Value, QStringLiteral("FontName")});
    queries.append({HtmlDocument::QueryKind::Value, QStringLiteral("FontSize")});
    // The answer may come after this object is gone; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<ToolbarState> self(this);
    document->queryCommands(queries, [self](const QVariantList& answers) {
        if (self)
            self->answered(answers);
    });
}

void ToolbarState::answered(const QVariantList& answers)
{
    // Cleared before the next refresh, which would otherwise take itself for a duplicate and only
    // set m_wanted.
    m_inFlight = nullptr;
    show(answers);
    if (m_wanted)
        RefreshToolbarState();
}

void ToolbarState::show(const QVariantList& answers)
{
    Toolbar* toolbar = m_form.Toolbar1();
    for (int i = 0; i < kButtonCount; ++i) {
        const QVariant value = answers.value(i);
        if (value.isValid())
            toolbar->setButtonValue(kButtons[i].index, value.toBool());
    }
    const QVariant name = answers.value(kButtonCount);
    if (name.isValid())
        m_form.CoolComboBox1()->setText(name.toString());
    const QVariant size = answers.value(kButtonCount + 1);
    if (size.isValid())
        m_form.CoolComboBox2()->setText(QString::number(size.toInt()));
    Q_EMIT refreshed();
}

} // namespace velmora
