/*
 * Shows the standard dialogs modally and turns each outcome into a plain value. Each function
 * takes the same path: it settles the owner and title, describes the dialog in a DialogRequest,
 * offers that to an installed responder, and builds the Qt dialog only when there is none. The
 * request must therefore be complete before answerFromResponder is called, and nothing may be
 * shown earlier. Cancelling comes back as an empty value, false or kIdCancel, depending on the
 * function.
 */
#include "platform/dialogs/Dialogs.h"

#include "platform/dialogs/DialogResponder.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

namespace velmora {

namespace {

// A box with no owner would open in the middle of the screen, away from the window it is about:
// the active window, or else the program's window on the screen, owns it.
QWidget* ownerOrActive(QWidget* owner)
{
    if (owner)
        return owner;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Comparing the window type for equality leaves out dialogs, popups and tool tips, which carry
    // other types although they are top-level too. The first visible plain window is taken.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    }
    // With no such window either, the dialog opens without an owner.
    return nullptr;
}

// Asks the test's responder, if one is installed.
std::optional<DialogAnswer> answerFromResponder(const DialogRequest& request)
{
    const DialogResponder& responder = ScopedDialogResponder::current();
    if (!responder)
        return std::nullopt;
    // An installed responder's answer is final; no dialog follows it. A default DialogAnswer has
    // result 0, which the other dialogs read as cancelled and messageBox returns as it is, a
    // number that belongs to no button.
    return responder(request);
}

// Fills in what all dialogs have in common. The fields of one kind only are added by the caller
// and otherwise keep their defaults.
DialogRequest requestOf(DialogKind kind, QWidget* owner, const QString& title)
{
    DialogRequest request;
    request.kind = kind;
    request.owner = owner;
    request.title = title;
    return request;
}

// The role does more than place the button: when a set has no Cancel, Qt chooses the escape button
// by role. Closing a Yes/No box thus answers No, and closing Abort/Retry/Ignore answers Abort.
struct BoxButton {
    int result;
    const char* label;
    QMessageBox::ButtonRole role;
};

// The order of each list is part of its meaning: messageBox counts the default button by position
// in it, wherever the desktop's style then draws the buttons.
QList<BoxButton> buttonsOf(int style)
{
    const BoxButton ok{kIdOk, "Aceptar", QMessageBox::AcceptRole};
    const BoxButton cancel{kIdCancel, "Cancelar", QMessageBox::RejectRole};
    const BoxButton abort{kIdAbort, "&Anular", QMessageBox::RejectRole};
    const BoxButton retry{kIdRetry, "&Reintentar", QMessageBox::AcceptRole};
    const BoxButton ignore{kIdIgnore, "&Omitir", QMessageBox::AcceptRole};
    const BoxButton yes{kIdYes, "&Sí", QMessageBox::YesRole};
    const BoxButton no{kIdNo, "&No", QMessageBox::NoRole};
    // The low four bits hold the button set. Style 292 is 4 + 32 + 256: here it gives 4, Yes and
    // No; in iconOf it gives 32, the question icon; in messageBox 292 >> 8 is 1, so the second
    // button, No, is the default. A set that is not listed gets a lone Aceptar.
    switch (style & 0x0F) {
    case kMbOkCancel: return {ok, cancel};
    case kMbAbortRetryIgnore: return {abort, retry, ignore};
    case kMbYesNoCancel: return {yes, no, cancel};
    case kMbYesNo: return {yes, no};
    case kMbRetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon iconOf(int style)
{
    // The icon is one value in bits 4 to 7 and not a set of flags: 48 is the warning, not critical
    // and question together. It has to be compared whole.
    switch (style & 0xF0) {
    case kMbIconCritical: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconWarning: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Turns an entry into Qt's form: "Imágenes" with "*.gif;*.jpg" becomes "Imágenes (*.gif *.jpg)".
// Qt reads the patterns from the last parentheses, separated by blanks.
QString nameFilterOf(const FileFilter& filter)
{
    QStringList patterns;
    // Skipping empty parts lets a list end in ";" without giving Qt an empty pattern.
    for (const QString& pattern : filter.patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        // On Windows "*.*" also matches names without a dot.
        patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    return filter.description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

} // namespace

// Qt falls back to the application's name when no display name was set.
QString defaultDialogTitle()
{
    return QGuiApplication::applicationDisplayName();
}

// Returns the result number of the button pressed. The style is split into its three parts by
// buttonsOf, iconOf and the default index below.
int messageBox(QWidget* owner, const QString& text, int style, const QString& title)
{
    owner = ownerOrActive(owner);
    const QString shownTitle = title.isEmpty() ? defaultDialogTitle() : title;
    DialogRequest request = requestOf(DialogKind::MessageBox, owner, shownTitle);
    request.text = text;
    request.style = style;
    // The responder's number is passed on without a check that the style has such a button.
    if (const std::optional<DialogAnswer> answer = answerFromResponder(request))
        return answer->result;

    QMessageBox box(owner);
    box.setWindowTitle(shownTitle);
    // Without this Qt guesses the format, and a text that holds tags would be shown as formatted
    // text instead of as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(iconOf(style));
    // Custom buttons have no standard number, so the map leads from the button clicked back to its
    // result, while the list keeps the order that the default index counts in.
    QHash<QAbstractButton*, int> results;
    QList<QPushButton*> buttons;
    for (const BoxButton& choice : buttonsOf(style)) {
        // The labels are UTF-8 bytes in the source ("Sí"), so they are decoded as such and not as
        // Latin-1.
        QPushButton* button = box.addButton(QString::fromUtf8(choice.label), choice.role);
        results.insert(button, choice.result);
        buttons << button;
        // Where the set has a Cancel, Esc and the window's close button answer kIdCancel.
        if (choice.result == kIdCancel)
            box.setEscapeButton(button);
    }
    // Bits 8 and 9 hold the index: none gives 0, kMbDefaultButton2 gives 1 and kMbDefaultButton3
    // gives 2. An index past the end, such as 2 with Aceptar and Cancelar, falls back to the first
    // button.
    const int defaultIndex = (style >> 8) & 0x03;
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    box.exec();
    // Closing the box counts as the escape button, which Qt picks when there is no Cancel.
    return results.value(box.clickedButton(), kIdCancel);
}

// An empty text confirmed with Aceptar looks the same to the caller as a cancelled box, so this
// suits questions where both mean "nothing".
QString inputBox(QWidget* owner, const QString& prompt, const QString& title, const QString& defaultText)
{
    owner = ownerOrActive(owner);
    const QString shownTitle = title.isEmpty() ? defaultDialogTitle() : title;
    DialogRequest request = requestOf(DialogKind::InputBox, owner, shownTitle);
    request.text = prompt;
    request.defaultText = defaultText;
    // A responder must set result as well as text; text alone counts as cancelled.
    if (const std::optional<DialogAnswer> answer = answerFromResponder(request))
        return answer->result ? answer->text : QString();

    QInputDialog dialog(owner);
    dialog.setWindowTitle(shownTitle);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QStringList openFileDialog(QWidget* owner, const QList<FileFilter>& filters, bool multiSelect, const QString& title)
{
    owner = ownerOrActive(owner);
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Abrir") : title;
    DialogRequest request = requestOf(DialogKind::OpenFile, owner, shownTitle);
    // The responder sees the patterns as the caller wrote them, with ";" between them and "*.*"
    // unchanged, not in the form made for Qt below.
    for (const FileFilter& filter : filters)
        request.filters << filter.description + u'|' + filter.patterns;
    request.multiSelect = multiSelect;
    if (const std::optional<DialogAnswer> answer = answerFromResponder(request))
        return answer->result ? answer->files : QStringList();

    QFileDialog dialog(owner, shownTitle);
    // Qt's own dialog, so that it speaks Spanish and filters the same on every desktop.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    // The properties from here on are set after the options, as Qt asks: the options decide which
    // dialog receives them and how the name filters are displayed.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Both modes accept existing files only, so a typed name that leads nowhere is not returned.
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList nameFilters;
    for (const FileFilter& filter : filters)
        nameFilters << nameFilterOf(filter);
    dialog.setNameFilters(nameFilters);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

// The array is both input and output. With a responder it stays as it was, since the dialog's
// custom colours are never touched.
std::optional<ColorValue> colorDialog(QWidget* owner, ColorValue initial, std::array<ColorValue, 16>& customColors)
{
    owner = ownerOrActive(owner);
    DialogRequest request = requestOf(DialogKind::Color, owner, QStringLiteral("Color"));
    request.color = initial;
    if (const std::optional<DialogAnswer> answer = answerFromResponder(request))
        return answer->result ? std::optional<ColorValue>(answer->color) : std::nullopt;

    // Qt keeps one set of custom colours for the whole application, so the caller's own are loaded
    // before each dialog; otherwise those left by the last caller would show.
    for (size_t i = 0; i < customColors.size(); ++i)
        QColorDialog::setCustomColor(static_cast<int>(i), toQColor(customColors[i]));
    QColorDialog dialog(owner);
    dialog.setWindowTitle(request.title);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(toQColor(initial));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Read back before the answer is looked at: custom colours that the user defined are kept even
    // when the dialog is then cancelled.
    for (size_t i = 0; i < customColors.size(); ++i)
        customColors[i] = fromQColor(QColorDialog::customColor(static_cast<int>(i)));
    if (!accepted)
        return std::nullopt;
    // selectedColor() holds a valid colour only after the dialog was accepted, hence the return
    // above.
    return fromQColor(dialog.selectedColor());
}

// The dialog works on the caller's printer itself, so what was confirmed is still there for the
// next job. A responder's answer changes nothing in the printer.
bool pageSetupDialog(QWidget* owner, QPrinter& printer)
{
    owner = ownerOrActive(owner);
    const DialogRequest request = requestOf(DialogKind::PageSetup, owner, QStringLiteral("Configurar página"));
    if (const std::optional<DialogAnswer> answer = answerFromResponder(request))
        return answer->result != 0;
    QPageSetupDialog dialog(&printer, owner);
    dialog.setWindowTitle(request.title);
    return dialog.exec() == QDialog::Accepted;
}

// Confirming only stores the choices in the printer; nothing is printed here.
// DocumentPrinter::printWithDialog queues the job once this returns true.
bool printDialog(QWidget* owner, QPrinter& printer)
{
    owner = ownerOrActive(owner);
    const DialogRequest request = requestOf(DialogKind::Print, owner, QStringLiteral("Imprimir"));
    if (const std::optional<DialogAnswer> answer = answerFromResponder(request))
        return answer->result != 0;
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(request.title);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace velmora
