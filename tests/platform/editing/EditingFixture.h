#pragma once

#include "platform/editing/HtmlDocument.h"
#include "platform/editing/ResourceSchemeHandler.h"
#include "platform/editing/WebBrowser.h"
#include "tests/platform/editing/PageScript.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>
#include <memory>

// One editing surface on the blank template in design mode, with the test's own look into the
// document (in the program's script world).
class EditingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser = std::make_unique<velmora::WebBrowser>();
        browser->resize(500, 400);
        browser->Navigate(velmora::ResourceSchemeHandler::resourceUrl(QStringLiteral("HTML_0")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->ReadyState() == velmora::WebBrowser::ReadyStateComplete; }, 20000));
        browser->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
        ASSERT_EQ(awaitAnswer<QString>([&](auto done) { doc()->setDesignMode(QStringLiteral("On"), done); }),
                  QStringLiteral("on"));
    }

    velmora::HtmlDocument* doc() { return browser->Document(); }
    QWidget* input() { return browser->focusProxy(); }

    QVariant eval(const QString& script)
    {
        return evalInPage(browser->page(), script);
    }

    // The markup is the test's own, handed over as a JSON literal.
    void setBody(const QString& markup)
    {
        eval(QStringLiteral("document.body.innerHTML = %1; true").arg(jsonString(markup)));
    }

    // Selects the contents of the first element matching the selector, or part of its first
    // text from `from` to `to`.
    void select(const QString& selector, int from = -1, int to = -1)
    {
        eval(QStringLiteral("(function(){var e=document.querySelector(%1); var r=document.createRange();"
                            "if (%2 < 0) r.selectNodeContents(e); else { r.setStart(e.firstChild, %2); r.setEnd(e.firstChild, %3); }"
                            "getSelection().removeAllRanges(); getSelection().addRange(r); return true;})()")
                 .arg(jsonString(selector))
                 .arg(from)
                 .arg(to));
    }

    QString selectedText() { return eval(QStringLiteral("getSelection().toString()")).toString(); }

    bool exec(const QString& command, bool showDialog, const QVariant& value = {})
    {
        return awaitAnswer<bool>([&](auto done) { doc()->execCommand(command, showDialog, value, done); }).value_or(false);
    }

    QVariant value(const QString& command)
    {
        return awaitAnswer<QVariant>([&](auto done) { doc()->queryCommandValue(command, done); }).value_or(QVariant());
    }


    std::unique_ptr<velmora::WebBrowser> browser;
};
