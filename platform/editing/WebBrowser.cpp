#include "platform/editing/WebBrowser.h"

#include "platform/editing/EditingScript.h"
#include "platform/editing/FindDialog.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/PastedContent.h"
#include "platform/editing/ResourceSchemeHandler.h"
#include "platform/editing/SpellingDictionary.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <utility>

namespace velmora {

namespace {
// The modifier bits of a key event as the document's script reports them.
constexpr int kControlModifier = 2;
} // namespace

WebBrowser::WebBrowser(QWidget* parent)
    : QWebEngineView(parent)
{
    ResourceSchemeHandler::registerScheme();
    // A profile of its own that keeps nothing on disk: nothing of a message outlives the run.
    m_profile = new QWebEngineProfile(this);
    m_schemeHandler = new ResourceSchemeHandler(this);
    m_profile->installUrlSchemeHandler(ResourceSchemeHandler::schemeName(), m_schemeHandler);

    m_page = new QWebEnginePage(m_profile, this);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Cut, Copy and Paste of the edit menu are document commands run by the program's script.
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
    // The faces a message is written in by default, as mail readers show it: the font boxes
    // name what the document reports.
    settings->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Times New Roman"));
    settings->setFontFamily(QWebEngineSettings::SerifFont, QStringLiteral("Times New Roman"));
    settings->setFontFamily(QWebEngineSettings::SansSerifFont, QStringLiteral("Arial"));
    settings->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Courier New"));

    m_document = new HtmlDocument(m_page, this);
    // Ctrl+F in the document, typed or sent, opens the find dialog once the key has been handled.
    connect(m_document, &HtmlDocument::onkeydown, this, [this](int keyCode, int modifiers) {
        if (keyCode == 'F' && modifiers == kControlModifier)
            QMetaObject::invokeMethod(this, &WebBrowser::showFindDialog, Qt::QueuedConnection);
    });
    m_pasted = new PastedContent(m_document, this);
    connect(m_document, &HtmlDocument::onpaste, m_pasted, &PastedContent::paste);
    connect(m_pasted, &PastedContent::inserted, this, &WebBrowser::contentInserted);
    connect(m_document, &HtmlDocument::oncontextmenu, this, [this](const QString& tagName, const QPoint& pos) {
        m_pendingMenu.fromDocument = true;
        m_pendingMenu.tagName = tagName;
        m_pendingMenu.pos = pos;
        emitContextMenuWhenComplete();
    });
    m_channel = new QWebChannel(this);
    m_channel->registerObject(editingChannelObjectName(), m_document);
    m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
    installScripts();

    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { setReadyState(ReadyStateLoading); });
    // A failed load still ends: the surface then shows the engine's error page.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { setReadyState(ReadyStateComplete); });
    setPage(m_page);
    setAcceptDrops(true);
    for (QWidget* inner : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        inner->installEventFilter(this);
}

WebBrowser::~WebBrowser()
{
    // The page must go before its profile, and its last answers must reach nobody.
    m_document->detachFromPage();
    delete m_page;
}

void WebBrowser::installScripts()
{
    // The channel's client library ships inside Qt WebChannel itself.
    QFile channelLibrary(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QWebEngineScript library;
    library.setName(QStringLiteral("velmora-web-channel"));
    if (channelLibrary.open(QIODevice::ReadOnly))
        library.setSourceCode(QString::fromUtf8(channelLibrary.readAll()));
    library.setWorldId(QWebEngineScript::ApplicationWorld);
    library.setInjectionPoint(QWebEngineScript::DocumentCreation);
    library.setRunsOnSubFrames(false);

    QWebEngineScript editor;
    editor.setName(QStringLiteral("velmora-editor"));
    editor.setSourceCode(editingScript());
    editor.setWorldId(QWebEngineScript::ApplicationWorld);
    editor.setInjectionPoint(QWebEngineScript::DocumentCreation);
    editor.setRunsOnSubFrames(false);

    m_page->scripts().insert(library);
    m_page->scripts().insert(editor);
}

void WebBrowser::showFindDialog()
{
    FindDialog dialog(window(), m_document);
    dialog.exec();
}

void WebBrowser::Navigate(const QUrl& url)
{
    setReadyState(ReadyStateLoading);
    m_page->load(url);
}

int WebBrowser::ReadyState() const
{
    return m_readyState;
}

HtmlDocument* WebBrowser::Document() const
{
    return m_document;
}

void WebBrowser::Refresh()
{
    setReadyState(ReadyStateLoading);
    m_page->triggerAction(QWebEnginePage::Reload);
}

bool WebBrowser::RegisterAsDropTarget() const
{
    return m_dropTarget;
}

void WebBrowser::setRegisterAsDropTarget(bool accept)
{
    m_dropTarget = accept;
}

void WebBrowser::setReadyState(int state)
{
    if (m_readyState == state)
        return;
    m_readyState = state;
    Q_EMIT readyStateChanged(state);
}

// A drag from outside the program is taken by the program, which cleans what it inserts; only a
// drag within the program (moving a piece of the document) is left to the engine, and then only
// while the surface is a drop target. The engine's inner widget takes drags itself, so its
// events come here first too.
bool WebBrowser::takeDrag(QEvent* e, QWidget* receiver)
{
    if (e->type() == QEvent::DragLeave)
        return std::exchange(m_dragTakenHere, false);
    auto* drag = static_cast<QDropEvent*>(e);
    if (drag->source()) {
        if (m_dropTarget)
            return false;
        drag->ignore();
        return true;
    }
    m_dragTakenHere = true;
    switch (e->type()) {
    case QEvent::DragEnter:
        m_dragFromOutsideInserts = !Transfer::from(*drag->mimeData()).isEmpty();
        [[fallthrough]];
    case QEvent::DragMove:
        if (m_dragFromOutsideInserts)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    default:
        m_dragTakenHere = false;
        drag->acceptProposedAction();
        m_pasted->drop(*drag->mimeData(), receiver->mapTo(this, drag->position().toPoint()));
        return true;
    }
}

bool WebBrowser::isDragEvent(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::DragEnter: case QEvent::DragMove: case QEvent::DragLeave: case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool WebBrowser::eventFilter(QObject* watched, QEvent* e)
{
    if (watched->isWidgetType() && watched != this && isDragEvent(e) && takeDrag(e, static_cast<QWidget*>(watched)))
        return true;
    return QWebEngineView::eventFilter(watched, e);
}

void WebBrowser::childEvent(QChildEvent* e)
{
    if (e->added() && e->child()->isWidgetType())
        e->child()->installEventFilter(this);
    QWebEngineView::childEvent(e);
}

void WebBrowser::dragEnterEvent(QDragEnterEvent* e)
{
    if (!takeDrag(e, this))
        QWebEngineView::dragEnterEvent(e);
}

void WebBrowser::dragMoveEvent(QDragMoveEvent* e)
{
    if (!takeDrag(e, this))
        QWebEngineView::dragMoveEvent(e);
}

void WebBrowser::dragLeaveEvent(QDragLeaveEvent* e)
{
    if (!takeDrag(e, this))
        QWebEngineView::dragLeaveEvent(e);
}

void WebBrowser::dropEvent(QDropEvent* e)
{
    if (!takeDrag(e, this))
        QWebEngineView::dropEvent(e);
}

void WebBrowser::setPastedPictureFolder(const QString& folder)
{
    m_pasted->setPictureFolder(folder);
}

void WebBrowser::setSpellChecking(bool on)
{
    m_profile->setSpellCheckLanguages(spellingLanguages());
    m_profile->setSpellCheckEnabled(on);
}

void WebBrowser::reloadSpellingDictionaries()
{
    // The engine loads its dictionaries when the list of languages changes; an empty list would
    // turn checking off.
    m_profile->setSpellCheckLanguages({spellingLanguage()});
    m_profile->setSpellCheckLanguages(spellingLanguages());
}

bool WebBrowser::spellChecking() const
{
    return m_profile->isSpellCheckEnabled();
}

void WebBrowser::replaceMisspelledWord(const QString& replacement)
{
    m_page->replaceMisspelledWord(replacement);
}

void WebBrowser::contextMenuEvent(QContextMenuEvent* e)
{
    // The window shows its own menu; the engine's request only tells what it knows of spelling.
    e->accept();
    m_pendingMenu.fromEngine = true;
    m_pendingMenu.misspelledWord.clear();
    m_pendingMenu.suggestions.clear();
    if (const QWebEngineContextMenuRequest* request = lastContextMenuRequest(); request && spellChecking()) {
        m_pendingMenu.misspelledWord = request->misspelledWord();
        m_pendingMenu.suggestions = request->spellCheckerSuggestions();
    }
    emitContextMenuWhenComplete();
}

void WebBrowser::emitContextMenuWhenComplete()
{
    if (!m_pendingMenu.fromDocument || !m_pendingMenu.fromEngine)
        return;
    const PendingContextMenu menu = std::exchange(m_pendingMenu, {});
    Q_EMIT contextMenuRequested(menu.tagName, menu.pos, menu.misspelledWord, menu.suggestions);
}

} // namespace velmora
