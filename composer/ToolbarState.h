#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>

namespace velmora {

class Form1;
class HtmlDocument;

// Mirrors the document on the format toolbar after every key down and click in it: the pressed
// look of the style, alignment and list buttons and the two font boxes, all asked in one round
// trip. What the document has no value for (a mixed selection) keeps its look. On a long body a
// refresh takes a while; keys and clicks that come meanwhile wait for it and are then answered
// by one more refresh, of the state at that moment.
class ToolbarState : public QObject {
    Q_OBJECT
public:
    explicit ToolbarState(Form1& form);

    void RefreshToolbarState();

Q_SIGNALS:
    // The document's answers are on the toolbar.
    void refreshed();

private:
    void answered(const QVariantList& answers);
    void show(const QVariantList& answers);

    Form1& m_form;
    // The document whose answers are awaited; none when no refresh is in flight. An answer
    // that its document dropped (a new page) must not hold the next refresh back.
    QPointer<HtmlDocument> m_inFlight;
    bool m_wanted = false;
};

} // namespace velmora
