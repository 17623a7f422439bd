#pragma once

#include "composer/Form1.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "tests/support/TestPaths.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The composer window started as the program starts it, at 96 DPI, with the emoticons of the
// source tree, and shown. Tests that type into it ask for the activation as well.
class StartedForm1 : public ::testing::Test {
protected:
    virtual bool needsActiveWindow() const { return false; }

    void SetUp() override
    {
        velmora::setLogicalDpiForTests(96);
        // The source tree's resources folder holds the "Smyles" folder the build copies.
        velmora::setProgramFolder(sourceDir() + QStringLiteral("/resources"));
        form = std::make_unique<velmora::Form1>();
        form->Form_Load();
        form->show();
        if (needsActiveWindow()) {
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        } else {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
    }

    void TearDown() override
    {
        form.reset();
        velmora::setProgramFolder(QString());
        velmora::setLogicalDpiForTests(0);
    }

    std::unique_ptr<velmora::Form1> form;
};
