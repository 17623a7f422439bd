#pragma once

#include "composer/Attachments.h"
#include "composer/Form1.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/ProgramFolder.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/DocumentPrinter.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"
#include "tests/composer/DialogsAnsweredOk.h"
#include "tests/platform/editing/PageScript.h"
#include "tests/platform/editing/QtPrinters.h"
#include "tests/support/SmtpFixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include <memory>

// The composer window started as the program starts it and shown, in a program folder of its
// own, for tests that use it as a user would.
class EndToEndWindow {
public:
    EndToEndWindow()
    {
        velmora::setProgramFolder(m_folder.path());
        m_form = std::make_unique<velmora::Form1>();
        m_form->Form_Load();
        m_form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }
    ~EndToEndWindow() { velmora::setProgramFolder(QString()); }

    velmora::Form1& form() { return *m_form; }
    velmora::Attachments& attachments() { return *m_form->attachments(); }
    velmora::DocumentPrinter& printing() { return *m_form->printing(); }
    QString programFolder() const { return m_folder.path(); }

    // A look into the document from the program's script world.
    QVariant eval(const QString& script)
    {
        return evalInPage(m_form->WebBrowser1()->page(), script);
    }

    // A click on button index of the main toolbar, where a user would click.
    void clickMainToolbar(int index)
    {
        velmora::Toolbar* toolbar = m_form->Toolbar2();
        velmora::ToolbarWindow* buttons = toolbar->toolbarWindow();
        QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->mapFrom(toolbar, toolbar->buttonRect(index).center()));
    }

    // The account of the settings file: the test server, plain, without login.
    void writeAccount(int port)
    {
        const velmora::clsIni ini;
        const QString path = velmora::settingsFilePath();
        const std::pair<QString, QString> values[] = {
            {velmora::kKeyServidor, QStringLiteral("127.0.0.1")},
            {velmora::kKeyUsuario, QStringLiteral("cuenta@ejemplo.com")},
            {velmora::kKeyPassword, ini.Encriptar(QStringLiteral("KorvTund"), QStringLiteral("secreta"), 1)},
            {velmora::kKeyPuerto, QString::number(port)},
            {velmora::kKeySsl, QStringLiteral("0")},
            {velmora::kKeyAut, QStringLiteral("0")},
        };
        for (const auto& [key, value] : values)
            ASSERT_TRUE(ini.writeValue(path, velmora::kSectionDatos, key, value));
    }

    // Presses "Enviar" and waits until the server holds one more message and the window is
    // usable again; a message box shown meanwhile (a failure) ends the wait and is returned.
    QString send(const SmtpFixture& server)
    {
        const qsizetype before = server.received().size();
        DialogsAnsweredOk dialogs;
        clickMainToolbar(1);
        if (!QTest::qWaitFor([&] { return !dialogs.requests.isEmpty() || server.received().size() > before; }, 60000))
            return QStringLiteral("(the server received nothing)");
        if (!QTest::qWaitFor([&] { return m_form->centralWidget()->isEnabled(); }, 10000))
            return QStringLiteral("(the window stayed disabled)");
        QStringList texts;
        for (const velmora::DialogRequest& box : dialogs.requests)
            texts << box.text;
        return texts.join(QLatin1Char('\n'));
    }

    // The whole document, as the engine gives it back.
    void setMarkup(const QString& markup)
    {
        ASSERT_TRUE(awaitAnswer<bool>([&](auto done) { m_form->HTML()->restoreMarkup(markup, done); }).value_or(false));
    }

    QString bodyText()
    {
        return awaitAnswer<QString>([&](auto done) { m_form->HTML()->bodyInnerText(done); }).value_or(QStringLiteral("<no answer>"));
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<velmora::Form1> m_form;
};
