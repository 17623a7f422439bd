#pragma once

#include "platform/dialogs/DialogResponder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh program folder for each test, and every dialog answered by the test: requests are
// recorded, answers are taken from the queue (an OK when it is empty).
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture();
    ~SettingsFixture() override;

    QString folder() const { return m_dir.path(); }
    QString iniPath() const;
    void writeIni(const QByteArray& bytes) const;
    QByteArray iniBytes() const; // "<missing>" when there is no file

    // An answer to queue: the result (1 confirmed, 0 cancelled, or a message box button) and,
    // for an input box, the text typed.
    static velmora::DialogAnswer answer(int result, const QString& text = QString());

    QList<velmora::DialogRequest> requests;
    QList<velmora::DialogAnswer> answers;

private:
    QTemporaryDir m_dir;
    velmora::ScopedDialogResponder m_responder;
};
