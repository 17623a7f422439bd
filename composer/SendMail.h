#pragma once

#include "composer/FrmProgress.h"
#include "platform/mail/Cancellation.h"
#include "platform/mail/Configuration.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QThread;

namespace velmora {

class FetchedPictures;
class Form1;
struct AccountSettings;
class SentCopy;
namespace mail {
class Message;
struct ComposedMessage;
}

// Sends the message the composer window shows through the account of the settings file, its
// password read first from the desktop's keyring when the file says it is there. The
// window's contents and menus are disabled and the progress sheet is up until the send ends, on
// every way out; a failure is shown in a message box. The message is read once, as a value, and
// the e-mail is built from that value (outgoingMessage), so the document shown never changes.
// Before it goes, the user answers what SendQuestions asks of it, with the sheet out of the
// way; the web pictures the user wants in the message are fetched then, and only then.
// The transfer runs on a worker thread so that the window keeps painting and the wheel turns;
// the worker gets the e-mail built, never the window. One send runs at a time, and "Cancelar"
// on the sheet stops it.
class SendMail : public QObject {
    Q_OBJECT
public:
    // Starts a send; the object deletes itself once it has ended. While a send is under way,
    // however it was asked for, another is not started: null then.
    static SendMail* run(Form1& form);
    ~SendMail() override;

    // Tests that wait for a silent server shorten the connection time-out; 0 gives back 15 s.
    static void setConnectionTimeoutForTests(int seconds);

    // The progress sheet while it is up.
    FrmProgress* progress() const { return m_progress; }
    // How many addresses the server accepted the message for, once it has.
    int recipientCount() const { return m_recipientCount; }

Q_SIGNALS:
    // After the window is enabled again and the failure, if any, has been shown; empty when the
    // message was sent. When the user went back to the message from a question before it, the
    // failure says it was not sent and is not shown.
    void finished(const QString& failure);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SendMail(Form1& form);

    void begin();
    void configure(const AccountSettings& account);
    // What the user is asked before the message goes; then it goes, with or without its web
    // pictures fetched, or the user goes back to it.
    // `text` is the text alternative of the message, read with it.
    void check(const mail::ComposedMessage& message, const QString& text);
    void fetchWebPictures(const mail::ComposedMessage& message, const QString& text, const QList<QUrl>& urls);
    void goBack();
    void send(const mail::ComposedMessage& message, const QString& text);
    void transfer();
    void cancel();
    void end(const QString& failure);
    void finish(const QString& failure);
    void setWindowEnabled(bool enabled);

    QPointer<Form1> m_form;
    QPointer<FrmProgress> m_progress;
    QString m_settingsPath;
    mail::Configuration m_configuration;
    QString m_from;
    std::unique_ptr<mail::Message> m_message;
    QThread* m_worker = nullptr;
    mail::Cancellation m_cancellation;
    QString m_workerFailure;
    int m_recipientCount = 0;
    std::unique_ptr<FetchedPictures> m_fetchedPictures;
    std::unique_ptr<SentCopy> m_sentCopy;
    QString m_copyFailure;   // what of the message could not be kept, after it was sent
    bool m_ending = false;   // a send ends once, however many ways report its end
    bool m_wentBack = false; // the user chose to go back to the message: nothing to tell
};

} // namespace velmora
