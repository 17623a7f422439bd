#pragma once

#include <QObject>
#include <QStringList>

class QAction;

namespace velmora {

class Form1;

// Spelling of the body: the "Revisar ortografía" option of "&Opciones", kept in the settings
// file, and, when the editor's context menu opens on a misspelt word, up to five suggestions
// and "Añadir al diccionario" at the top of "&Edición", over a separator.
class Spelling : public QObject {
    Q_OBJECT
public:
    explicit Spelling(Form1& form);

    // The items now at the top of "&Edición"; empty when the menu shows no spelling.
    const QList<QAction*>& contextItems() const { return m_items; }

private:
    void setChecking(bool on);
    void SubMnuOpciones_Click();
    void fillContextItems(const QString& word, const QStringList& suggestions);
    void clearContextItems();

    Form1& m_form;
    QList<QAction*> m_items;
    bool m_fillingForContextMenu = false;
};

} // namespace velmora
