#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QWebEnginePage;
class QWidget;

namespace velmora {

// The document shown in the editing surface. Every operation is one script round trip in the
// application script world; calls run in the order they are made and their answers arrive later,
// through the callback. Command names are compared without regard to case.
class HtmlDocument : public QObject {
    Q_OBJECT
public:
    enum class QueryKind { Enabled, Value };
    struct CommandQuery {
        QueryKind kind;
        QString command;
    };

    template <class T> using Callback = std::function<void(T)>;

    explicit HtmlDocument(QWebEnginePage* page, QObject* parent = nullptr);

    // From now on no answer of the page reaches its callback. The engine answers every pending
    // call when its page is deleted, and by then the callbacks' owners may be half torn down.
    void detachFromPage();

    // "On" makes the whole page editable in place; it stays so across reloads.
    void setDesignMode(const QString& mode, Callback<QString> done = {});
    void designMode(Callback<QString> answer);

    // Executes a command; a colour value (0x00BBGGRR) for the colour commands becomes "#RRGGBB"
    // and -1 (no colour) is refused; a picture given as a local path becomes a file URL.
    // With showDialog, "InsertImage" and "CreateLink" first ask in the document's own dialog
    // (modal), starting from the selected picture or the link around the selection; cancelled,
    // nothing changes and done gets false.
    void execCommand(const QString& command, bool showDialog, const QVariant& value = {},
                     Callback<bool> done = {});
    void queryCommandEnabled(const QString& command, Callback<bool> answer);
    // true/false for states, the name for "FontName", 1 to 7 for "FontSize"; an invalid
    // QVariant when the document has no value.
    void queryCommandValue(const QString& command, Callback<QVariant> answer);
    // Several questions in one round trip; the answers come in the order of the questions.
    void queryCommands(const QList<CommandQuery>& queries, Callback<QVariantList> answers);

    void outerHtml(Callback<QString> answer);             // the root element's markup
    void restoreMarkup(const QString& outerHtml, Callback<bool> done = {});
    void bodyBackground(Callback<QString> answer);        // the BODY's background attribute
    void setBodyBackground(const QString& value, Callback<bool> done = {});
    void bgColor(Callback<QString> answer);               // "#rrggbb", empty when none
    void setBgColor(const QString& value, Callback<QString> done = {});
    void pictureSources(Callback<QStringList> answer);    // src of every picture, in order
    void setPictureSource(int index, const QString& source, Callback<bool> done = {});
    // A picture in place of the selection (a selected picture changes), from a path or URL,
    // with its alt text (none when empty).
    void insertPicture(const QString& source, const QString& alt, Callback<bool> done = {});
    void pasteHtml(const QString& markup, Callback<bool> done = {}); // replaces the selection
    void insertText(const QString& text, Callback<bool> done = {});  // replaces the selection
    // Puts the caret at a point of the view.
    void placeCaret(const QPoint& pos, Callback<bool> done = {});
    // The addresses of the pictures the user put into this document: those it shows, its
    // background, and those copied or cut from it.
    void ownPictures(Callback<QStringList> answer);
    void bodyInnerText(Callback<QString> answer);
    // The body of `markup` (a document's outer HTML) as text, laid out by the engine in this
    // document, for a text rendering of the message: table rows on lines of their own with their
    // cells apart by tabs, a picture as its alt text or "[imagen]". Nothing of the markup is
    // fetched, and this document does not change.
    void plainText(const QString& markup, Callback<QString> answer);
    // The body's text without what the user did not write there: quotations (blockquote, q,
    // cite) and links, text and address.
    void writtenText(Callback<QString> answer);
    // From now on the document counts as unchanged, until its next change (onchange).
    void markUnchanged(Callback<bool> done = {});
    // Selects the next match after the selection (before it, backwards); false past the last
    // one, and the following search starts over from the other end.
    void find(const QString& text, bool matchCase, bool backwards, bool wholeWord, Callback<bool> found);

    // Script round trips issued so far; batching shows in it.
    int roundTrips() const { return m_roundTrips; }

    // Called by the document's script through the web channel.
    Q_INVOKABLE void notifyContextMenu(const QString& tagName, int clientX, int clientY);
    Q_INVOKABLE void notifyKeyDown(int keyCode, int modifiers);
    Q_INVOKABLE void notifyClick(const QString& tagName);
    Q_INVOKABLE void notifyPaste(const QStringList& ownPictures, bool fromSelection);
    Q_INVOKABLE void notifyChanged();

Q_SIGNALS:
    // tagName: the element under the event, upper case ("IMG", "A", ...); pos in the view.
    void oncontextmenu(const QString& tagName, const QPoint& pos);
    void onkeydown(int keyCode, int modifiers);
    void onclick(const QString& tagName);
    // The user pasted, from the clipboard or (a middle click) from the primary selection; the
    // document inserted nothing itself.
    void onpaste(const QStringList& ownPictures, bool fromSelection);
    // The first change of the document's content since it loaded or was marked unchanged.
    void onchange();

private:
    void call(const char* operation, const QJsonArray& arguments, Callback<QVariant> answer);
    static QVariant commandValue(const QString& command, const QVariant& raw);
    void pictureDialog(Callback<bool> done);
    void linkDialog(Callback<bool> done);
    QWidget* dialogOwner() const;

    QWebEnginePage* m_page;
    std::shared_ptr<bool> m_attached = std::make_shared<bool>(true);
    int m_roundTrips = 0;
};

} // namespace velmora
