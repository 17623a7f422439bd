#pragma once

#include "platform/core/Color.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QPrinter;
class QWidget;

namespace velmora {

// The platform's standard dialogs, modal, in Spanish. A null owner means the active window.
// Tests answer them without a person through ScopedDialogResponder (DialogResponder.h).

// Message box styles: one button set, plus one icon, plus one default button.
enum MessageBoxStyle : int {
    kMbOk = 0,
    kMbOkCancel = 1,
    kMbAbortRetryIgnore = 2,
    kMbYesNoCancel = 3,
    kMbYesNo = 4,
    kMbRetryCancel = 5,
    kMbIconCritical = 16,
    kMbIconQuestion = 32,
    kMbIconWarning = 48,
    kMbIconInformation = 64,
    kMbDefaultButton2 = 256,
    kMbDefaultButton3 = 512,
};

// The button the user answered with.
enum MessageBoxResult : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

// The program's own title, used by message and input boxes that are given none.
QString defaultDialogTitle();

int messageBox(QWidget* owner, const QString& text, int style = kMbOk, const QString& title = QString());

// The answer typed, or an empty text when the box is cancelled.
QString inputBox(QWidget* owner, const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// One entry of a file type list: what the user reads, and patterns separated by ";"
// ("*.gif;*.jpg"). "*.*" stands for every file, with or without an extension.
struct FileFilter {
    QString description;
    QString patterns;
};

// The full paths chosen, in the order given; empty when cancelled.
QStringList openFileDialog(QWidget* owner, const QList<FileFilter>& filters, bool multiSelect,
                           const QString& title = QString());

// The colour chosen, or nothing when cancelled. customColors fills the dialog's custom colours
// and receives them back, so that a caller that keeps the array offers them again next time.
std::optional<ColorValue> colorDialog(QWidget* owner, ColorValue initial, std::array<ColorValue, 16>& customColors);

// Whether the user confirmed; the printer then holds the choices.
bool pageSetupDialog(QWidget* owner, QPrinter& printer);
bool printDialog(QWidget* owner, QPrinter& printer);

} // namespace velmora
