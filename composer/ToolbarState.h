#pragma once

#include <QObject>
#include <QVariantList>

namespace velmora {

class Form1;

// Mirrors the document on the format toolbar after every key down and click in it: the pressed
// look of the style, alignment and list buttons and the two font boxes, all asked in one round
// trip. What the document has no value for (a mixed selection) keeps its look.
class ToolbarState : public QObject {
    Q_OBJECT
public:
    explicit ToolbarState(Form1& form);

    void RefreshToolbarState();

Q_SIGNALS:
    // The document's answers are on the toolbar.
    void refreshed();

private:
    void show(const QVariantList& answers);

    Form1& m_form;
};

} // namespace velmora
