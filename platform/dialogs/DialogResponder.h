#pragma once

#include "platform/core/Color.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace velmora {

enum class DialogKind { MessageBox, InputBox, OpenFile, Color, PageSetup, Print };

// What a dialog of Dialogs.h was about to show.
struct DialogRequest {
    DialogKind kind = DialogKind::MessageBox;
    QWidget* owner = nullptr;  // the owner the dialog would have had
    QString title;             // as it would be shown (the default title filled in)
    QString text;              // message box text, input box prompt
    int style = 0;             // message box style
    QString defaultText;       // input box
    QStringList filters;       // open file: "description|patterns" per entry, in order
    bool multiSelect = false;  // open file
    ColorValue color = 0;      // colour dialog: the initial colour
};

// How it was answered.
struct DialogAnswer {
    int result = 0;        // message box: the button's result number; others: 1 confirmed, 0 cancelled
    QString text;          // input box
    QStringList files;     // open file: full paths
    ColorValue color = 0;  // colour dialog
};

using DialogResponder = std::function<DialogAnswer(const DialogRequest&)>;

// Lets a test answer dialogs in place of a person: while one of these lives, every dialog of
// Dialogs.h hands its request to the responder, shows nothing and returns the answer as if the
// user had given it. One responder at a time; the previous one comes back when this one goes.
//
//     ScopedDialogResponder answers([&](const DialogRequest& r) {
//         seen.push_back(r);
//         return DialogAnswer{kIdOk};
//     });
class ScopedDialogResponder {
public:
    explicit ScopedDialogResponder(DialogResponder responder);
    ~ScopedDialogResponder();
    ScopedDialogResponder(const ScopedDialogResponder&) = delete;
    ScopedDialogResponder& operator=(const ScopedDialogResponder&) = delete;

    // The installed responder, or an empty function when dialogs are shown.
    static const DialogResponder& current();

private:
    DialogResponder m_previous;
};

} // namespace velmora
