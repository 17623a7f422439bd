#pragma once

#include "composer/FrmProgress.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QThread;

namespace velmora {

class Form1;
struct AccountSettings;
namespace mail {
class Message;
}

// The text of a picture's file name decoded: plus signs as blanks when asked, "%25" as "%",
// every other "%" and two hexadecimal digits as the Windows-1252 character of that code, then
// "/" as "\" and blanks as "_". A "%" not followed by two hexadecimal digits throws MailError.
QString GetStringFile(const QString& text, bool plusAsBlank);

// The stem under which a picture is embedded: the decoded text after the last "/" of its URL;
// nothing when the URL has no "/" or the text is empty. Throws as GetStringFile does.
std::optional<QString> FileNameFromURL(const QString& url);

// Sends the message held by the composer window through the account of the settings file, its
// password read from the desktop's keyring first when the file says it is there:
// local pictures and the page background embedded as related parts referred to by "cid:"
// names, the attachments in list order, priority and read receipt. The window's contents and
// menus are disabled and the progress sheet is up until the send ends, on every way out; a
// failure is shown in a message box. The document shown is never changed: the references are
// rewritten in a copy of its markup. The transfer runs on a worker thread so that the window
// keeps painting and the wheel turns; everything it needs is captured before it starts.
class SendMail : public QObject {
    Q_OBJECT
public:
    // Starts a send; the object deletes itself once it has ended.
    static SendMail* run(Form1& form);
    ~SendMail() override;

    // Tests that wait for a silent server shorten the connection time-out; 0 gives back 15 s.
    static void setConnectionTimeoutForTests(int seconds);

    // The progress sheet while it is up.
    FrmProgress* progress() const { return m_progress; }

Q_SIGNALS:
    // After the window is enabled again and the failure, if any, has been shown; empty when the
    // message was sent.
    void finished(const QString& failure);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SendMail(Form1& form);

    void begin();
    void configure(const AccountSettings& account);
    void documentRead(const QVariant& state);
    void copyWritten(const QVariant& markup);
    void transfer();
    void end(const QString& failure);
    void finish(const QString& failure);
    void setWindowEnabled(bool enabled);

    QPointer<Form1> m_form;
    QPointer<FrmProgress> m_progress;
    QString m_settingsPath;
    std::unique_ptr<mail::Message> m_message;
    QThread* m_worker = nullptr;
    QString m_workerFailure;
    bool m_ending = false;   // a send ends once, however many ways report its end
};

} // namespace velmora
