#pragma once

#include "composer/Form1.h"
#include "tests/composer/StartedForm1.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "popups/FrmSuperMenu.h"
#include "popups/MdlSuperMenu.h"
#include "tests/platform/editing/PageScript.h"
#include "tests/platform/editing/QtPrinters.h"
#include "tests/support/TestPaths.h"

#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The composer window started and active, its document focused, with the emoticons of the
// source tree; and the ways a user reaches the format toolbar, the pickers and the document.
class FormatFixture : public StartedForm1 {
protected:
    bool needsActiveWindow() const override { return true; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartedForm1::SetUp());
        form->WebBrowser1()->setFocus();
    }

    void TearDown() override
    {
        EXPECT_FALSE(velmora::MdlSuperMenu::picker().isLoaded()) << "every picker closed";
        StartedForm1::TearDown();
    }

    velmora::HtmlDocument* doc() { return form->HTML(); }
    QWidget* input() { return form->WebBrowser1()->focusProxy(); }
    velmora::Toolbar* toolbar() { return form->Toolbar1(); }

    QVariant eval(const QString& script)
    {
        return evalInPage(form->WebBrowser1()->page(), script);
    }


    void setBody(const QString& markup) { eval(QStringLiteral("document.body.innerHTML = %1; true").arg(jsonString(markup))); }
    QString body() { return eval(QStringLiteral("document.body.innerHTML")).toString(); }

    // Selects the contents of the first element matching the selector.
    void select(const QString& selector)
    {
        eval(QStringLiteral("(function(){var r=document.createRange(); r.selectNodeContents(document.querySelector(%1));"
                            "getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()")
                 .arg(jsonString(selector)));
    }
    QString selectedText() { return eval(QStringLiteral("getSelection().toString()")).toString(); }

    QVariant value(const QString& command)
    {
        return awaitAnswer<QVariant>([&](auto done) { doc()->queryCommandValue(command, done); }).value_or(QVariant());
    }

    // The centre of the first element matching the selector, in the surface's input widget.
    QPoint centreOf(const QString& selector)
    {
        const QVariantList r = eval(QStringLiteral("(function(){var r=document.querySelector(%1).getBoundingClientRect();"
                                                   "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                                        .arg(jsonString(selector)))
                                   .toList();
        return r.size() == 2 ? QPoint(int(r[0].toDouble()), int(r[1].toDouble())) : QPoint();
    }

    // A click on a format toolbar button where a user would click. A picker button returns
    // when its picker has closed; `whileOpen` runs from the event loop while it is open.
    void clickButton(int index, std::function<void()> whileOpen = {})
    {
        velmora::ToolbarWindow* buttons = toolbar()->toolbarWindow();
        if (whileOpen)
            onceThePickerShows(std::move(whileOpen));
        QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->mapFrom(toolbar(), toolbar()->buttonRect(index).center()));
    }

    // The click returns when the picker closes, so what is done meanwhile runs from its wait;
    // a busy machine may take a while to show it, and a click before that would be lost.
    static void onceThePickerShows(std::function<void()> action)
    {
        QTimer::singleShot(30, [action = std::move(action)]() mutable {
            QWidget* window = velmora::MdlSuperMenu::picker().window();
            if (window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
                action();
            else
                onceThePickerShows(std::move(action));
        });
    }

    // A click on the open picker at a point of its client area.
    static void clickPicker(QPoint at)
    {
        QWindow* picker = velmora::MdlSuperMenu::picker().window()->windowHandle();
        QTest::mouseMove(picker, at);
        QTest::mouseClick(picker, Qt::LeftButton, {}, at);
    }

    // Runs the document's script until it answers true.
    bool waitFor(const QString& condition, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return eval(condition).toBool(); }, timeoutMs);
    }

};
