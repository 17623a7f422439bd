/*
 * Connects the spelling option and the editor's context menu to the browser's spell checking. The
 * constructor restores the saved choice, and a click on the option changes and saves it. A right
 * click on a misspelt word rebuilds a group of items at the top of the edit menu; a flag tells
 * that opening from one by the menu bar, which removes the group.
 */
#include "composer/Spelling.h"

#include "composer/Form1.h"
#include "composer/UserWords.h"
#include "platform/editing/SpellingDictionary.h"
#include "platform/editing/WebBrowser.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QAction>
#include <QMenu>

namespace velmora {

namespace {
constexpr int kRevisarOrtografia = 2;   // in SubMnuOpciones
constexpr int kMostSuggestions = 5;
} // namespace

Spelling::Spelling(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    QAction* option = m_form.SubMnuOpciones(kRevisarOrtografia);
    // Without the dictionary nothing would be checked: the option cannot be chosen then.
    const bool available = spellingDictionaryAvailable();
    option->setEnabled(available);
    option->setChecked(available && spellCheckingOption(clsIni(), settingsFilePath()));
    setChecking(option->isChecked());
    // triggered comes from the user's choice and not from setChecked, so the line above that
    // restores the mark writes no setting.
    connect(option, &QAction::triggered, this, &Spelling::SubMnuOpciones_Click);

    connect(&m_form, &Form1::documentContextMenu, this,
            [this](const QString&, const QPoint&, const QString& word, const QStringList& suggestions) {
                fillContextItems(word, suggestions);
            });
    // Opened from the menu bar, the menu shows no spelling of an earlier context menu.
    connect(m_form.PopUpEdicion(), &QMenu::aboutToShow, this, [this] {
        // The flag serves one opening: the context menu's opening keeps its items and resets it,
        // and the next opening from the menu bar finds it false and clears them.
        if (!std::exchange(m_fillingForContextMenu, false))
            clearContextItems();
    });
}

void Spelling::setChecking(bool on)
{
    m_form.WebBrowser1()->setSpellChecking(on);
}

void Spelling::SubMnuOpciones_Click()
{
    // The menu has already inverted the check mark.
    const bool on = m_form.SubMnuOpciones(kRevisarOrtografia)->isChecked();
    setChecking(on);
    clsIni().writeValue(settingsFilePath(), kSectionVelmora, kKeyRevisarOrtografia, on ? 1 : 0);
}

void Spelling::fillContextItems(const QString& word, const QStringList& suggestions)
{
    // Clearing comes before the tests, so a click on a correct word also removes the items of the
    // word before.
    clearContextItems();
    if (word.isEmpty() || !m_form.WebBrowser1()->spellChecking() || UserWords::contains(word))
        return;
    m_fillingForContextMenu = true;
    QMenu* menu = m_form.PopUpEdicion();
    // Taken before anything is inserted, as the place to insert at. In an empty menu it is null,
    // and insertActions then appends.
    QAction* first = menu->actions().value(0);
    for (const QString& suggestion : suggestions.mid(0, kMostSuggestions)) {
        auto* item = new QAction(suggestion, menu);
        connect(item, &QAction::triggered, this,
                [this, suggestion] { m_form.WebBrowser1()->replaceMisspelledWord(suggestion); });
        m_items.append(item);
    }
    auto* add = new QAction(QStringLiteral("Añadir al diccionario"), menu);
    connect(add, &QAction::triggered, this, [this, word] {
        // A word already in the list also gives true, so the dictionaries are reloaded then too.
        if (UserWords::add(word))
            m_form.WebBrowser1()->reloadSpellingDictionaries();
    });
    m_items.append(add);
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    m_items.append(separator);
    menu->insertActions(first, m_items);
}

void Spelling::clearContextItems()
{
    for (QAction* item : std::as_const(m_items)) {
        m_form.PopUpEdicion()->removeAction(item);
        // Deletion waits for the event loop, so a handler of the item that is still running does
        // not lose it.
        item->deleteLater();
    }
    m_items.clear();
}

} // namespace velmora
