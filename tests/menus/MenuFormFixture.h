#pragma once

#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"
#include "platform/core/Twips.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A form at 96 dpi whose menu bar holds one empty "&Archivo" menu; each test fills the menu
// and adds the menu control it needs. Subclasses release their control before this TearDown.
class MenuFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmora::setLogicalDpiForTests(96);
        form = std::make_unique<QMainWindow>();
        form->setMenuBar(new velmora::MenuBar(form.get()));
        file = new velmora::PopupMenu(QStringLiteral("&Archivo"), form.get());
        form->menuBar()->addMenu(file);
    }
    void TearDown() override
    {
        form.reset();
        velmora::setLogicalDpiForTests(0);
    }

    void showForm()
    {
        form->resize(400, 300);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::unique_ptr<QMainWindow> form;
    velmora::PopupMenu* file = nullptr;
};
