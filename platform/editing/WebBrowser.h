#pragma once

#include <QWebEngineView>

class QWebChannel;
class QWebEngineProfile;

namespace velmora {

class HtmlDocument;
class PastedContent;
class ResourceSchemeHandler;

// The editing surface: a web view whose document is edited in place. Scripts of the page itself
// never run; the program's own script and the web channel live in the application script world.
class WebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    // The browser's load states: nothing loaded yet, loading, complete.
    enum ReadyStateValue { ReadyStateUninitialized = 0, ReadyStateLoading = 1, ReadyStateComplete = 4 };

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QUrl& url);
    int ReadyState() const;
    HtmlDocument* Document() const;
    // Loads the current page again (a fresh document from the same address).
    void Refresh();

    bool RegisterAsDropTarget() const;
    // false: nothing dropped is ever opened in the surface, and pieces of the document are not
    // moved by dragging. What is dropped from outside the program is inserted into the document
    // either way, cleaned as a paste is.
    void setRegisterAsDropTarget(bool accept);

    // Where pictures pasted as image data are kept (PastedContent::setPictureFolder).
    void setPastedPictureFolder(const QString& folder);

    // Underlines misspelt words of the focused document in spellingLanguage(), a moment after
    // the text changes; off removes the underlines.
    void setSpellChecking(bool on);
    bool spellChecking() const;
    // Reads the dictionaries again, after the user's own words changed.
    void reloadSpellingDictionaries();
    // Puts replacement in place of the misspelt word of the last context menu.
    void replaceMisspelledWord(const QString& replacement);

Q_SIGNALS:
    void readyStateChanged(int state);
    // A paste or a drop from outside has been inserted (or found to hold nothing to insert).
    void contentInserted();
    // The document's context menu event (tagName and pos as HtmlDocument::oncontextmenu gives
    // them) together with the engine's word under the pointer when it is misspelt, and its
    // suggestions, best first; both empty elsewhere or with spelling off.
    void contextMenuRequested(const QString& tagName, const QPoint& pos, const QString& misspelledWord,
                              const QStringList& suggestions);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void childEvent(QChildEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Settles a drag or drop event that receiver (this view or its inner widget) got; false
    // leaves it to the engine.
    bool takeDrag(QEvent* e, QWidget* receiver);
    static bool isDragEvent(const QEvent* e);
    void showFindDialog();
    void setReadyState(int state);
    void installScripts();
    void emitContextMenuWhenComplete();

    // A context menu is reported twice, by the document's script and by the engine; the window
    // hears of it once both have come, in whichever order they arrive.
    struct PendingContextMenu {
        bool fromDocument = false;
        bool fromEngine = false;
        QString tagName;
        QPoint pos;
        QString misspelledWord;
        QStringList suggestions;
    };

    QWebEngineProfile* m_profile;
    ResourceSchemeHandler* m_schemeHandler;
    QWebEnginePage* m_page;
    QWebChannel* m_channel;
    HtmlDocument* m_document;
    PastedContent* m_pasted;
    int m_readyState = ReadyStateUninitialized;
    bool m_dropTarget = true;
    bool m_dragFromOutsideInserts = false;
    bool m_dragTakenHere = false;
    PendingContextMenu m_pendingMenu;
};

} // namespace velmora
