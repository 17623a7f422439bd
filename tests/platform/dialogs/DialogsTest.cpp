/*
 * Calls the dialog functions for real and plays the person in front of them. Since such a call
 * blocks in the dialog's own event loop, a test first arms whenShown, then makes the call; the
 * action runs from a timer inside that loop, copies what is to be checked into the test's locals
 * and closes the dialog. Only then does the call return its result for the test to compare. The
 * last test goes another way: a ScopedDialogResponder answers the calls from a callback, so
 * nothing is armed there.
 */
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;

namespace {

// Runs action on the modal dialog of type T as soon as it is up, from inside its own event
// loop. A dialog that does not come within five seconds, or is still open five seconds after
// the action, fails the test and is closed, so that the test does not hang.
template <typename T>
void whenShown(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    // The lambda holds its own copy of action, but action may refer to the test's locals. They are
    // still alive when it runs, because the test is blocked in the dialog call at that moment.
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action] {
        QWidget* modal = QApplication::activeModalWidget();
        T* dialog = qobject_cast<T*>(modal);
        // A modal widget of another type counts as not there yet. With a tick every 10 ms, ticks 1
        // to 499 return here and tick 500 goes on without a dialog, which makes the five seconds.
        if (!dialog && ++*waited < 500)
            return;
        // Stopped before the action: if that processes events, a further tick could run it a
        // second time. deleteLater, as the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            QPointer<T> guarded(dialog);
            action(dialog);
            // Counted from the end of the action, so it may fire in the event loop of a later
            // dialog. If this dialog is destroyed by then, the QPointer is null and nothing
            // happens.
            QTimer::singleShot(5000, [guarded] {
                if (guarded && guarded->isVisible()) {
                    ADD_FAILURE() << "the dialog did not close";
                    guarded->reject();
                }
            });
        } else {
            ADD_FAILURE() << "the expected dialog did not show";
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
        }
    });
    timer->start(10);
}

QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    return texts;
}

QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// buttons and results go in pairs by index. A click closes the box, so one is opened per button: 1
// + 2 + 3 + 3 + 2 + 2 = 13 in all.
TEST(MessageBox, EachButtonSetGivesTheResultOfTheButtonPressed)
{
    struct Case {
        int style;
        QStringList buttons;
        QList<int> results;
    };
    const Case cases[] = {
        {kMbOk, {"Aceptar"}, {kIdOk}},
        {kMbOkCancel, {"Aceptar", "Cancelar"}, {kIdOk, kIdCancel}},
        {kMbAbortRetryIgnore, {"&Anular", "&Reintentar", "&Omitir"}, {kIdAbort, kIdRetry, kIdIgnore}},
        {kMbYesNoCancel, {"&Sí", "&No", "Cancelar"}, {kIdYes, kIdNo, kIdCancel}},
        {kMbYesNo, {"&Sí", "&No"}, {kIdYes, kIdNo}},
        {kMbRetryCancel, {"&Reintentar", "Cancelar"}, {kIdRetry, kIdCancel}},
    };
    for (const Case& c : cases) {
        for (qsizetype i = 0; i < c.buttons.size(); ++i) {
            QStringList shown;
            whenShown<QMessageBox>([&](QMessageBox* box) {
                shown = buttonTexts(box);
                buttonWithText(box, c.buttons[i])->click();
            });
            EXPECT_EQ(messageBox(nullptr, QStringLiteral("texto"), c.style), c.results[i]) << c.style << " " << i;
            // The platform's layout decides their order on screen.
            QStringList expected = c.buttons;
            // Both lists are sorted, so only the set of labels counts. For kMbYesNoCancel both
            // become "&No,&Sí,Cancelar", since the ampersand sorts before letters.
            expected.sort();
            shown.sort();
            EXPECT_EQ(shown.join(u','), expected.join(u',')) << c.style;
        }
    }
}

TEST(MessageBox, IconTitleAndPlainText)
{
    struct Case {
        int style;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {kMbOk, QMessageBox::NoIcon},
        {kMbIconCritical, QMessageBox::Critical},
        {kMbIconQuestion | kMbYesNo, QMessageBox::Question},
        {kMbIconWarning, QMessageBox::Warning},
        {kMbIconInformation, QMessageBox::Information},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            box->buttons().first()->click();
        });
        // A zero style goes with an empty title, for which the box must show the application's
        // display name.
        messageBox(nullptr, QStringLiteral("<b>No</b> implementado"), c.style, c.style ? QStringLiteral("Título") : QString());
        EXPECT_EQ(icon, c.icon) << c.style;
        EXPECT_EQ(title, c.style ? QStringLiteral("Título") : QGuiApplication::applicationDisplayName());
        EXPECT_EQ(text, QStringLiteral("<b>No</b> implementado"));
        // With Qt's default, AutoText, the box would take the tags for markup and show a bold word
        // in place of the literal text.
        EXPECT_EQ(format, Qt::PlainText);
    }
}

// Over the window it is about, given as owner or not: with no window active, the program's
// window on the screen owns the box.
TEST(MessageBox, OpensCentredOverTheWindow)
{
    QWidget window;
    window.setGeometry(120, 90, 700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The cast gives both elements the type QWidget*; with a bare nullptr the list's type could
    // not be deduced.
    for (QWidget* owner : {&window, static_cast<QWidget*>(nullptr)}) {
        QPoint centre;
        QWidget* parent = nullptr;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            centre = box->frameGeometry().center();
            parent = box->parentWidget();
            box->buttons().first()->click();
        });
        messageBox(owner, QStringLiteral("Hola"));
        EXPECT_EQ(parent, &window) << (owner ? "owner" : "none");
        // Distances in x and y are added, so one pixel off in each still passes. That leaves room
        // for rounding when sizes are halved.
        EXPECT_LE((centre - window.frameGeometry().center()).manhattanLength(), 2) << (owner ? "owner" : "none");
    }
}

// Escape gives Cancel where there is one, and OK in a box with nothing else. Return presses the
// default button: the first, unless kMbDefaultButton2 or 3 moves it, so in Yes/No the second gives
// kIdNo.
TEST(MessageBox, EscapeAndEnterKeys)
{
    struct Case {
        int style;
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {kMbOk, Qt::Key_Escape, kIdOk},
        {kMbOkCancel, Qt::Key_Escape, kIdCancel},
        {kMbYesNoCancel, Qt::Key_Escape, kIdCancel},
        {kMbOkCancel, Qt::Key_Return, kIdOk},
        {kMbYesNo | kMbDefaultButton2, Qt::Key_Return, kIdNo},
        {kMbAbortRetryIgnore | kMbDefaultButton3, Qt::Key_Return, kIdIgnore},
    };
    for (const Case& c : cases) {
        whenShown<QMessageBox>([&](QMessageBox* box) { QTest::keyClick(box, c.key); });
        EXPECT_EQ(messageBox(nullptr, QStringLiteral("¿Seguro?"), c.style), c.result) << c.style;
    }
}

TEST(InputBox, TypedAnswerOrEmptyWhenCancelled)
{
    QString prompt;
    QString title;
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        prompt = dialog->labelText();
        title = dialog->windowTitle();
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        EXPECT_EQ(edit->text(), QStringLiteral("inicial"));
        // Removes the default text, which could otherwise stay in front of the typed answer.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("ana.garcia"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(inputBox(nullptr, QStringLiteral("Escriba su cuenta"), QString(), QStringLiteral("inicial")),
              QStringLiteral("ana.garcia"));
    EXPECT_EQ(prompt, QStringLiteral("Escriba su cuenta"));
    EXPECT_EQ(title, QGuiApplication::applicationDisplayName());

    whenShown<QInputDialog>([](QInputDialog* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("no vale"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Text typed before Escape is dropped. Comparing with QString() accepts a null or an empty
    // string, as Qt holds the two equal.
    EXPECT_EQ(inputBox(nullptr, QStringLiteral("Escriba su cuenta")), QString());
}

TEST(OpenFileDialog, ChoosesOneOrSeveralFilesAndNothingWhenCancelled)
{
    QTemporaryDir folder;
    // sinextension has no dot, so a filter taken literally as *.* would hide it in Qt's dialog;
    // that is why the name filter below is expected as (*).
    for (const char* name : {"a.txt", "b.gif", "sinextension"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QList<FileFilter> all = {{QStringLiteral("Todos los archivos"), QStringLiteral("*.*")}};

    QStringList nameFilters;
    QString title;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        nameFilters = dialog->nameFilters();
        title = dialog->windowTitle();
        dialog->setDirectory(folder.path());
        // fileNameEdit is the name of the field in Qt's own file dialog, so the test depends on
        // that dialog being used and not the desktop's. The bare file name is resolved against the
        // directory set just before.
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Set rather than typed: the completer's popup would take the Return key.
        name->setText(QStringLiteral("sinextension"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(openFileDialog(nullptr, all, false), QStringList{folder.filePath(QStringLiteral("sinextension"))});
    EXPECT_EQ(nameFilters, QStringList{QStringLiteral("Todos los archivos (*)")});
    EXPECT_EQ(title, QStringLiteral("Abrir"));

    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->setDirectory(folder.path());
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Qt reads quoted names separated by blanks as several files. The result is expected in
        // this order, b.gif first, not alphabetically.
        name->setText(QStringLiteral("\"b.gif\" \"a.txt\""));
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(openFileDialog(nullptr, all, true),
              QStringList({folder.filePath(QStringLiteral("b.gif")), folder.filePath(QStringLiteral("a.txt"))}));

    // Patterns are separated by semicolons here but by blanks in Qt: *.jpg;*.jpe becomes (*.jpg
    // *.jpe). They are appended even when the label already shows them, hence the doubled (*.gif)
    // (*.gif).
    const QList<FileFilter> pictures = {{QStringLiteral("Imágenes GIF (*.gif)"), QStringLiteral("*.gif")},
                                        {QStringLiteral("Imágenes JPG (*.jpg, *.jpe)"), QStringLiteral("*.jpg;*.jpe")}};
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        nameFilters = dialog->nameFilters();
        dialog->reject();
    });
    EXPECT_TRUE(openFileDialog(nullptr, pictures, false, QStringLiteral("Imagen de fondo")).isEmpty());
    EXPECT_EQ(nameFilters, QStringList({QStringLiteral("Imágenes GIF (*.gif) (*.gif)"),
                                        QStringLiteral("Imágenes JPG (*.jpg, *.jpe) (*.jpg *.jpe)")}));
}

// The array is both input and output: slot 0 must reach the dialog, and a change made to slot 1
// while it is open must come back.
TEST(ColorDialog, ReturnsTheColourAndKeepsTheCustomColours)
{
    std::array<ColorValue, 16> custom{};
    custom.fill(rgbValue(255, 255, 255));
    custom[0] = rgbValue(0, 255, 0);

    QColor initial;
    QColor firstCustom;
    whenShown<QColorDialog>([&](QColorDialog* dialog) {
        initial = dialog->currentColor();
        firstCustom = QColorDialog::customColor(0);
        QColorDialog::setCustomColor(1, QColor(0, 0, 255));
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    EXPECT_EQ(colorDialog(nullptr, rgbValue(255, 0, 0), custom), std::optional<ColorValue>(rgbValue(0x12, 0x34, 0x56)));
    EXPECT_EQ(initial, QColor(255, 0, 0));
    EXPECT_EQ(firstCustom, QColor(0, 255, 0));
    EXPECT_EQ(custom[1], rgbValue(0, 0, 255));

    whenShown<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    // Cancelling gives no value at all, so it cannot be mistaken for black, which is the valid
    // colour 0.
    EXPECT_EQ(colorDialog(nullptr, 0, custom), std::nullopt);
}

// whenShown takes QDialog here, so whichever modal dialog comes up gets the action; the titles
// prove that it was the right one.
TEST(PrinterDialogs, ConfirmedOrCancelled)
{
    QPrinter printer;
    for (bool confirm : {true, false}) {
        QString title;
        whenShown<QDialog>([&](QDialog* dialog) {
            title = dialog->windowTitle();
            confirm ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(pageSetupDialog(nullptr, printer), confirm);
        EXPECT_EQ(title, QStringLiteral("Configurar página"));

        whenShown<QDialog>([&](QDialog* dialog) {
            title = dialog->windowTitle();
            confirm ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(printDialog(nullptr, printer), confirm);
        EXPECT_EQ(title, QStringLiteral("Imprimir"));
    }
}

TEST(DialogResponder, AnswersInPlaceOfThePersonAndGivesBackThePreviousOne)
{
    QList<DialogRequest> seen;
    QWidget owner;
    {
        ScopedDialogResponder outer([&](const DialogRequest& request) {
            seen << request;
            // One answer serves all calls, each taking its own part: messageBox the result,
            // inputBox the text, openFileDialog the file list, colorDialog the colour.
            return DialogAnswer{kIdNo, QStringLiteral("respuesta"), {QStringLiteral("/tmp/a")}, rgbValue(1, 2, 3)};
        });
        EXPECT_EQ(messageBox(&owner, QStringLiteral("¿Guardar?"), kMbYesNo | kMbIconQuestion), kIdNo);
        EXPECT_EQ(inputBox(nullptr, QStringLiteral("Cuenta"), QString(), QStringLiteral("x")), QStringLiteral("respuesta"));
        EXPECT_EQ(openFileDialog(nullptr, {{QStringLiteral("Todos los archivos"), QStringLiteral("*.*")}}, true),
                  QStringList{QStringLiteral("/tmp/a")});
        std::array<ColorValue, 16> custom{};
        EXPECT_EQ(colorDialog(nullptr, rgbValue(9, 9, 9), custom), std::optional<ColorValue>(rgbValue(1, 2, 3)));
        {
            // Takes over while it lives. Its default answer reads as cancelled: empty text, no
            // colour.
            ScopedDialogResponder inner([](const DialogRequest&) { return DialogAnswer{}; });
            EXPECT_EQ(inputBox(nullptr, QStringLiteral("Cuenta")), QString());
            EXPECT_EQ(colorDialog(nullptr, 0, custom), std::nullopt);
        }
        // The outer responder is back. Its kIdNo is returned although the style is kMbOk, so the
        // answer is not checked against the buttons.
        EXPECT_EQ(messageBox(nullptr, QStringLiteral("otra vez"), kMbOk, QStringLiteral("T")), kIdNo);
    }
    EXPECT_FALSE(ScopedDialogResponder::current());

    // Four calls before the inner scope and one after it; the inner responder's two never reach
    // this list. ASSERT, because the indexing below needs the five entries.
    ASSERT_EQ(seen.size(), 5);
    EXPECT_EQ(seen[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(seen[0].owner, &owner);
    EXPECT_EQ(seen[0].text, QStringLiteral("¿Guardar?"));
    EXPECT_EQ(seen[0].style, kMbYesNo | kMbIconQuestion);
    EXPECT_EQ(seen[0].title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(seen[1].kind, DialogKind::InputBox);
    EXPECT_EQ(seen[1].defaultText, QStringLiteral("x"));
    EXPECT_EQ(seen[2].kind, DialogKind::OpenFile);
    // Filters arrive as label|pattern with *.* kept, unlike the (*) given to Qt's dialog.
    EXPECT_EQ(seen[2].filters, QStringList{QStringLiteral("Todos los archivos|*.*")});
    EXPECT_TRUE(seen[2].multiSelect);
    EXPECT_EQ(seen[3].kind, DialogKind::Color);
    EXPECT_EQ(seen[3].color, rgbValue(9, 9, 9));
    EXPECT_EQ(seen[4].title, QStringLiteral("T"));
}
