/*
 * Points the program folder at a temporary directory for the length of a test and answers dialogs
 * from a queue while recording the requests.
 */
#include "tests/settings/SettingsFixture.h"

#include "platform/core/ProgramFolder.h"
#include "platform/dialogs/Dialogs.h"

#include <QFile>

using namespace velmora;

SettingsFixture::SettingsFixture()
    : m_responder([this](const DialogRequest& request) {
        requests << request;
        return answers.isEmpty() ? answer(kIdOk) : answers.takeFirst();
    })
{
    setProgramFolder(m_dir.path());
}

SettingsFixture::~SettingsFixture()
{
    setProgramFolder(QString());
}

QString SettingsFixture::iniPath() const
{
    return m_dir.filePath(QStringLiteral("config.ini"));
}

void SettingsFixture::writeIni(const QByteArray& bytes) const
{
    QFile file(iniPath());
    // Opening for writing empties the file, so a second call replaces the earlier contents. A
    // failed ASSERT ends only this function.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray SettingsFixture::iniBytes() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

DialogAnswer SettingsFixture::answer(int result, const QString& text)
{
    DialogAnswer given;
    given.result = result;
    given.text = text;
    return given;
}
