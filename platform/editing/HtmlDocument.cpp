/*
 * Each editing operation becomes a one-line script that call() runs in the page, and the answer
 * comes back later through a callback, so nothing here returns document content directly.
 * Callbacks share one attached flag, and once detachFromPage() clears it, pending answers are
 * dropped. Commands with a dialog take two trips: the first reads the selection, the dialog runs
 * inside that answer, and the second applies the user's choice. Events travel the other way: the
 * notify functions emit what they are given as signals, converting only the menu position to view
 * pixels.
 */
#include "platform/editing/HtmlDocument.h"

#include "platform/core/Color.h"
#include "platform/core/Rounding.h"
#include "platform/editing/LinkDialog.h"
#include "platform/editing/PictureDialog.h"
#include "platform/shell/PathIsUrl.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace velmora {

namespace {
// setDesignMode() finds its earlier script in the page's collection by this name, in order to
// replace it.
const QString kDesignModeScript = QStringLiteral("velmora-design-mode");

// Case does not matter: "forecolor" and "ForeColor" are the same command.
bool sameCommand(const QString& command, const char* name)
{
    return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isColorCommand(const QString& command)
{
    return sameCommand(command, "ForeColor") || sameCommand(command, "BackColor") || sameCommand(command, "HiliteColor");
}

// The page lives at a "res:" address, against which a bare path would not name the file.
QString pictureAddress(const QString& text)
{
    if (text.isEmpty() || PathIsURLA(text) == 1)
        return text;
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()).toString();
}

// Makes the callback optional, and turns the null that comes back when the page has no editor
// object into false.
HtmlDocument::Callback<QVariant> boolAnswer(HtmlDocument::Callback<bool> done)
{
    return [done](const QVariant& v) {
        if (done)
            done(v.toBool());
    };
}

// Text does not count, even if it holds digits: a colour given as "#ff0000" must reach the engine
// as it is, not as a ColorValue.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Other types are not converted: null, the answer without an editor object, gives an empty string,
// and so would the number 5.
QString toStringOrEmpty(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// The arguments as a comma-separated list of JSON literals: no text from outside can change
// the script it is put into.
QString jsonArguments(const QJsonArray& arguments)
{
    // The array ["Bold",false,null] loses its brackets and becomes "Bold",false,null. An empty
    // array leaves an empty string, which makes a call without arguments.
    const QString array = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}
} // namespace

HtmlDocument::HtmlDocument(QWebEnginePage* page, QObject* parent)
    : QObject(parent)
    , m_page(page)
{
}

// The operation goes into the script unquoted, so it must be the plain name of a velmoraEditor
// method; only the arguments are encoded.
void HtmlDocument::call(const char* operation, const QJsonArray& arguments, Callback<QVariant> answer)
{
    // Both places are filled in a single pass, so a "%1" inside the user's text stays text.
    const QString script = QStringLiteral("window.velmoraEditor ? velmoraEditor.%1(%2) : null")
                               .arg(QLatin1String(operation), jsonArguments(arguments));
    ++m_roundTrips;
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [attached = m_attached, answer = std::move(answer)](const QVariant& value) {
                              // The flag is tested before the answer runs, because the answer may
                              // use objects that went away with the page. A dropped answer is not
                              // reported: the caller's callback is simply never called.
                              if (*attached && answer)
                                  answer(value);
                          });
}

void HtmlDocument::detachFromPage()
{
    *m_attached = false;
}

// Works in two parts: the stored script covers later loads, and the call at the end changes the
// document that is already open.
void HtmlDocument::setDesignMode(const QString& mode, Callback<QString> done)
{
    // A reload brings a fresh document out of design mode: set it again at every load.
    QWebEngineScriptCollection& scripts = m_page->scripts();
    // Without this, each change of mode would add one more script, and all of them would run at
    // every load. find() returns a list of its own, so removing while looping is allowed.
    for (const QWebEngineScript& old : scripts.find(kDesignModeScript))
        scripts.remove(old);
    QWebEngineScript keep;
    keep.setName(kDesignModeScript);
    keep.setWorldId(QWebEngineScript::ApplicationWorld);
    keep.setInjectionPoint(QWebEngineScript::DocumentReady);
    keep.setSourceCode(QStringLiteral("document.designMode = %1;").arg(jsonArguments({mode})));
    scripts.insert(keep);

    call("setDesignMode", {mode}, [done](const QVariant& v) {
        if (done)
            done(toStringOrEmpty(v));
    });
}

// The reading functions call their answer without testing it, so it must be given. The changing
// functions accept an empty callback.
void HtmlDocument::designMode(Callback<QString> answer)
{
    call("designMode", {}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

void HtmlDocument::execCommand(const QString& command, bool showDialog, const QVariant& value,
                               Callback<bool> done)
{
    // Both dialog commands leave here and ignore the value passed in; the dialog starts from the
    // current selection instead.
    if (showDialog && sameCommand(command, "InsertImage")) {
        pictureDialog(std::move(done));
        return;
    }
    if (showDialog && sameCommand(command, "CreateLink")) {
        linkDialog(std::move(done));
        return;
    }
    // Stays null for a command without a value, such as "Bold".
    QJsonValue jsonValue = QJsonValue::Null;
    if (isColorCommand(command) && isNumber(value)) {
        const auto color = static_cast<ColorValue>(value.toLongLong());
        // No colour means nothing to apply: no script runs, and the callback is called at once,
        // before this function returns, unlike on the other paths.
        if (color == kNoColor) {
            if (done)
                done(false);
            return;
        }
        // The engine takes colours as text, in the form "#rrggbb".
        jsonValue = toQColor(color).name();
    } else if (sameCommand(command, "InsertImage") && value.isValid()) {
        jsonValue = pictureAddress(value.toString());
    } else if (value.isValid()) {
        // Values of other types are sent as text too: a font size of 5 goes out as "5".
        jsonValue = QJsonValue::fromVariant(value.typeId() == QMetaType::QString ? value : value.toString());
    }
    // The engine's own dialogs never open: ours have asked already.
    call("exec", {command, false, jsonValue}, boolAnswer(done));
}

// Null when no view shows the page; the dialogs then open without an owner.
QWidget* HtmlDocument::dialogOwner() const
{
    QWidget* view = QWebEngineView::forPage(m_page);
    return view ? view->window() : nullptr;
}

void HtmlDocument::pictureDialog(Callback<bool> done)
{
    // This object can be deleted while the answer is on its way and again while the dialog is
    // open, so the pointer is tested at both points.
    QPointer<HtmlDocument> self(this);
    call("selectionInfo", {}, [self, done](const QVariant& v) {
        if (!self)
            return;
        // With no picture selected the lookups give empty maps, and the dialog opens with empty
        // fields.
        const QVariantMap picture = v.toMap().value(QStringLiteral("picture")).toMap();
        PictureDialog dialog(self->dialogOwner(), picture.value(QStringLiteral("src")).toString(),
                             picture.value(QStringLiteral("alt")).toString());
        // The callback still gets false when the object went away during the dialog, so it must
        // not assume that the object exists.
        if (dialog.exec() != QDialog::Accepted || !self) {
            if (done)
                done(false);
            return;
        }
        self->insertPicture(dialog.source(), dialog.alternativeText(), done);
    });
}

// Follows the same steps as pictureDialog(), but the address is sent as the dialog returns it,
// without conversion from a file path.
void HtmlDocument::linkDialog(Callback<bool> done)
{
    QPointer<HtmlDocument> self(this);
    call("selectionInfo", {}, [self, done](const QVariant& v) {
        if (!self)
            return;
        const QVariant link = v.toMap().value(QStringLiteral("link"));
        LinkDialog dialog(self->dialogOwner(), link.toString());
        if (dialog.exec() != QDialog::Accepted || !self) {
            if (done)
                done(false);
            return;
        }
        self->call("createLink", {dialog.address()}, boolAnswer(done));
    });
}

void HtmlDocument::queryCommandEnabled(const QString& command, Callback<bool> answer)
{
    queryCommands({{QueryKind::Enabled, command}},
                  [answer](const QVariantList& values) { answer(!values.isEmpty() && values.first().toBool()); });
}

void HtmlDocument::queryCommandValue(const QString& command, Callback<QVariant> answer)
{
    queryCommands({{QueryKind::Value, command}},
                  [answer](const QVariantList& values) { answer(values.isEmpty() ? QVariant() : values.first()); });
}

// The whole list costs one round trip. The result has one entry per query, in the same order, even
// if the script returns fewer: a missing answer becomes false for Enabled and an invalid value for
// Value.
void HtmlDocument::queryCommands(const QList<CommandQuery>& queries, Callback<QVariantList> answers)
{
    // The script receives pairs, for example [["enabled","Bold"],["value","FontSize"]], as its one
    // argument.
    QJsonArray list;
    for (const CommandQuery& q : queries)
        list.append(QJsonArray{q.kind == QueryKind::Enabled ? QStringLiteral("enabled") : QStringLiteral("value"), q.command});
    QJsonArray arguments;
    arguments.append(list); // braces around one array would copy it instead of nesting it
    call("query", arguments, [queries, answers](const QVariant& v) {
        const QVariantList raw = v.toList();
        QVariantList result;
        for (qsizetype i = 0; i < queries.size(); ++i) {
            const QVariant answer = i < raw.size() ? raw.at(i) : QVariant();
            if (queries.at(i).kind == QueryKind::Enabled)
                result.append(answer.toBool());
            else
                result.append(commandValue(queries.at(i).command, answer));
        }
        answers(result);
    });
}

// Font sizes come out as integers: "3" gives 3, while "" or "3px" gives an invalid value. Other
// values, colours included, stay as the engine reported them.
QVariant HtmlDocument::commandValue(const QString& command, const QVariant& raw)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    if (command.compare(QLatin1String("FontSize"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int size = raw.toString().toInt(&ok);
        return ok ? QVariant(size) : QVariant();
    }
    return raw;
}

void HtmlDocument::outerHtml(Callback<QString> answer)
{
    call("outerHtml", {}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

void HtmlDocument::restoreMarkup(const QString& outerHtml, Callback<bool> done)
{
    call("restoreMarkup", {outerHtml}, boolAnswer(done));
}

void HtmlDocument::bodyBackground(Callback<QString> answer)
{
    call("bodyBackground", {}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

void HtmlDocument::setBodyBackground(const QString& value, Callback<bool> done)
{
    call("setBodyBackground", {value}, boolAnswer(done));
}

void HtmlDocument::bgColor(Callback<QString> answer)
{
    call("bgColor", {}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

// Answers with the text the script returns rather than with success or failure; empty without an
// editor object.
void HtmlDocument::setBgColor(const QString& value, Callback<QString> done)
{
    call("setBgColor", {value}, [done](const QVariant& v) {
        if (done)
            done(toStringOrEmpty(v));
    });
}

void HtmlDocument::pictureSources(Callback<QStringList> answer)
{
    call("pictureSources", {}, [answer](const QVariant& v) { answer(v.toStringList()); });
}

// The source is sent unchanged; unlike insertPicture(), this does not turn a file path into an
// address.
void HtmlDocument::setPictureSource(int index, const QString& source, Callback<bool> done)
{
    call("setPictureSource", {index, source}, boolAnswer(done));
}

void HtmlDocument::pasteHtml(const QString& markup, Callback<bool> done)
{
    call("pasteHtml", {markup}, boolAnswer(done));
}

void HtmlDocument::insertPicture(const QString& source, const QString& alt, Callback<bool> done)
{
    call("insertPicture", {pictureAddress(source), alt}, boolAnswer(done));
}

void HtmlDocument::insertText(const QString& text, Callback<bool> done)
{
    call("insertText", {text}, boolAnswer(done));
}

// Takes view pixels and divides by the zoom to get page coordinates: at 1.25, (100, 50) becomes
// (80, 40). Fractions are kept.
void HtmlDocument::placeCaret(const QPoint& pos, Callback<bool> done)
{
    const qreal zoom = m_page->zoomFactor();
    call("placeCaret", {pos.x() / zoom, pos.y() / zoom}, boolAnswer(done));
}

void HtmlDocument::ownPictures(Callback<QStringList> answer)
{
    call("ownPictures", {}, [answer](const QVariant& v) { answer(v.toStringList()); });
}

void HtmlDocument::bodyInnerText(Callback<QString> answer)
{
    call("bodyText", {}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

// Works on the markup passed in, not on the document's content, but still needs a loaded page to
// run the script.
void HtmlDocument::plainText(const QString& markup, Callback<QString> answer)
{
    call("plainText", {markup}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

void HtmlDocument::writtenText(Callback<QString> answer)
{
    call("writtenText", {}, [answer](const QVariant& v) { answer(toStringOrEmpty(v)); });
}

void HtmlDocument::markUnchanged(Callback<bool> done)
{
    call("markUnchanged", {}, boolAnswer(done));
}

void HtmlDocument::find(const QString& text, bool matchCase, bool backwards, bool wholeWord, Callback<bool> found)
{
    call("find", {text, matchCase, backwards, wholeWord}, boolAnswer(found));
}

// The reverse of placeCaret(): at a zoom of 1.25, the page position (80, 40) is reported as (100,
// 50) in the view.
void HtmlDocument::notifyContextMenu(const QString& tagName, int clientX, int clientY)
{
    const qreal zoom = m_page->zoomFactor();
    Q_EMIT oncontextmenu(tagName, QPoint(roundHalfEven(clientX * zoom), roundHalfEven(clientY * zoom)));
}

void HtmlDocument::notifyKeyDown(int keyCode, int modifiers)
{
    Q_EMIT onkeydown(keyCode, modifiers);
}

void HtmlDocument::notifyClick(const QString& tagName)
{
    Q_EMIT onclick(tagName);
}

void HtmlDocument::notifyPaste(const QStringList& ownPictures, bool fromSelection)
{
    Q_EMIT onpaste(ownPictures, fromSelection);
}

// Carries no content; a listener that needs the new markup has to ask for it, and gets it only
// after another round trip.
void HtmlDocument::notifyChanged()
{
    Q_EMIT onchange();
}

} // namespace velmora
