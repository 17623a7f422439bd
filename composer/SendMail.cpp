#include "composer/SendMail.h"

#include "composer/SentCopy.h"

#include "composer/Form1.h"
#include "composer/FetchedPictures.h"
#include "composer/FrmProgress.h"
#include "composer/MessageForm.h"
#include "composer/SendQuestions.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "platform/mail/AddressList.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Message.h"
#include "platform/mail/OutgoingMessage.h"
#include "platform/mail/SmtpFailure.h"
#include "platform/mail/WebPictures.h"
#include "platform/net/PictureDownload.h"
#include "settings/AccountSettings.h"
#include "settings/Keyring.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QThread>
#include <QWebEnginePage>

namespace velmora {

namespace field = mail::field;
using mail::MailError;

namespace {
constexpr int kConnectionTimeoutSeconds = 15;
int testConnectionTimeoutSeconds = 0;
// The send under way: a second click, menu choice or key while it runs must not send again.
SendMail* sendUnderWay = nullptr;
const QString kDocumentUnreadable = QStringLiteral("No se pudo leer el documento del mensaje.");
const QString kKeyringSilent = QStringLiteral(
    "No se ha enviado el mensaje: el llavero del escritorio no ha dado la contraseña de la cuenta; "
    "desbloquéelo, o escriba de nuevo la contraseña en «Configurar».");

// The sender as the account dialog shows it: its name, and its address or the one the user name
// makes. What is wrong with it is said with the dialog's field names.
QString senderText(const AccountSettings& account)
{
    const QString address = senderAddress(account);
    // Without any account the missing server is what to tell, as the transfer does.
    if (account.servidor.trimmed().isEmpty())
        return address;
    if (address.isEmpty())
        throw MailError(QStringLiteral("No se ha enviado el mensaje: falta la dirección del remitente. Escríbala en "
                                       "«Dirección», en «Configurar»."));
    mail::Mailbox sender;
    try {
        sender = mail::AddressList::parseOne(address, QStringLiteral("Dirección"));
    } catch (const MailError& error) {
        throw MailError(error.description() + QStringLiteral(" Corríjala en «Dirección», en «Configurar»."));
    }
    if (!account.nombre.trimmed().isEmpty())
        sender.name = account.nombre;
    return mail::AddressList::text(sender);
}
} // namespace

SendMail* SendMail::run(Form1& form)
{
    if (sendUnderWay)
        return nullptr;
    auto* sending = new SendMail(form);
    sendUnderWay = sending;
    sending->begin();
    return sending;
}

SendMail::SendMail(Form1& form)
    : m_form(&form)
{
}

void SendMail::setConnectionTimeoutForTests(int seconds)
{
    testConnectionTimeoutSeconds = seconds;
}

SendMail::~SendMail()
{
    if (sendUnderWay == this)
        sendUnderWay = nullptr;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

void SendMail::begin()
{
    m_settingsPath = settingsFilePath();
    setWindowEnabled(false);
    m_progress = new FrmProgress(m_form);
    m_progress->Form_Load();
    connect(m_progress, &FrmProgress::cancelRequested, this, &SendMail::cancel);
    m_progress->show();
    QCoreApplication::processEvents();

    const clsIni standalone;
    // One read of the settings file for the whole send.
    AccountSettings account = readAccount(m_form->settings() ? *m_form->settings() : standalone, m_settingsPath);
    if (!account.passwordInKeyring) {
        configure(account);
        return;
    }
    // The keyring may first ask the user to unlock it; the sheet stays up meanwhile.
    readFromKeyring(keyringEntry(account.usuario, account.servidor), this,
                    [this, account](std::optional<QString> password) mutable {
                        if (m_ending) // "Cancelar" while the keyring was asked
                            return;
                        if (!password) {
                            end(kKeyringSilent);
                            return;
                        }
                        account.password = *password;
                        configure(account);
                    });
}

void SendMail::configure(const AccountSettings& account)
{
    try {
        mail::Fields& fields = m_configuration.fields();
        fields.setItem(field::kSmtpServer, account.servidor);
        fields.setItem(field::kSmtpServerPort, account.puerto);
        fields.setItem(field::kSendUsing, field::kSendUsingPort);
        fields.setItem(field::kSendUserName, account.usuario);
        fields.setItem(field::kSendPassword, account.password);
        fields.setItem(field::kSmtpUseSsl, account.ssl);
        fields.setItem(field::kSmtpConnectionTimeout,
                       testConnectionTimeoutSeconds > 0 ? testConnectionTimeoutSeconds : kConnectionTimeoutSeconds);
        fields.setItem(field::kSmtpAuthenticate, account.aut);
        fields.Update();
        m_from = senderText(account);
        m_sentCopy = std::make_unique<SentCopy>(account, account.password,
                                                testConnectionTimeoutSeconds > 0 ? testConnectionTimeoutSeconds
                                                                                 : kConnectionTimeoutSeconds);
    } catch (const MailError& error) {
        end(error.description());
        return;
    }

    // A document whose renderer has died answers no script: without this the window would stay
    // disabled for good.
    QWebEnginePage* page = m_form->WebBrowser1()->page();
    if (page->renderProcessPid() == 0) {
        end(kDocumentUnreadable);
        return;
    }
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (!m_worker)
            end(kDocumentUnreadable);
    });

    QPointer<SendMail> self(this);
    m_form->messageForm()->readWithText([self](const std::optional<mail::ComposedMessage>& message, const QString& text) {
        if (!self)
            return;
        if (message)
            self->check(*message, text);
        else
            self->end(kDocumentUnreadable);
    });
}

void SendMail::check(const mail::ComposedMessage& message, const QString& text)
{
    QPointer<SendMail> self(this);
    m_form->HTML()->writtenText([self, message, text](const QString& written) {
        if (!self || self->m_ending)
            return;
        const QList<QUrl> web = mail::webPictures(mail::bodyReferences(message.markup));
        // Nothing is being sent while the user is asked whether to send.
        if (self->m_progress)
            self->m_progress->hide();
        const SendQuestions::Answer answer = self->m_form->sendQuestions()->ask(message, written, int(web.size()));
        if (self->m_progress && answer != SendQuestions::Answer::GoBack)
            self->m_progress->show();
        switch (answer) {
        case SendQuestions::Answer::GoBack:
            self->goBack();
            break;
        case SendQuestions::Answer::Send:
            self->send(message, text);
            break;
        case SendQuestions::Answer::SendWithPictures:
            self->fetchWebPictures(message, text, web);
            break;
        }
    });
}

void SendMail::fetchWebPictures(const mail::ComposedMessage& message, const QString& text, const QList<QUrl>& urls)
{
    auto* download = new PictureDownload(urls, PictureDownload::Limits{}, this);
    connect(download, &PictureDownload::finished, this, [this, download, message, text] {
        download->deleteLater();
        if (m_ending)
            return;
        m_fetchedPictures = std::make_unique<FetchedPictures>(download->results());
        const QString failures = m_fetchedPictures->failures();
        if (!failures.isEmpty())
            messageBox(m_form, failures, kMbOk | kMbIconWarning);
        mail::ComposedMessage withPictures = message;
        withPictures.markup = mail::withLocalCopies(message.markup, m_fetchedPictures->files());
        send(withPictures, text);
    });
    download->start();
}

void SendMail::goBack()
{
    m_wentBack = true;
    end(mail::kNotSent);
}

void SendMail::send(const mail::ComposedMessage& message, const QString& text)
{
    if (m_ending)
        return;
    try {
        m_message = mail::outgoingMessage(message, text, m_configuration, m_from);
    } catch (const MailError& error) {
        end(error.description());
        return;
    }
    transfer();
}

void SendMail::transfer()
{
    mail::Message* message = m_message.get();
    SentCopy* copy = m_sentCopy.get();
    m_worker = QThread::create([this, message, copy] {
        try {
            message->Send(&m_cancellation, copy->delivery());
            m_recipientCount = message->recipientCount();
        } catch (const MailError& error) {
            m_workerFailure = error.description();
            return;
        }
        m_copyFailure = copy->keep();
    });
    connect(m_worker, &QThread::finished, this, [this] {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
        end(m_workerFailure);
    });
    m_worker->start();
}

void SendMail::cancel()
{
    // A transfer under way tells itself how far it got: before the end of the data nothing was
    // sent, after it the server may have the message.
    if (m_worker)
        m_cancellation.cancel();
    else
        end(mail::kNotSent);
}

void SendMail::end(const QString& failure)
{
    // The first report wins: a dying renderer may be followed by a script callback with an invalid
    // result, and the user should see one message.
    if (m_ending)
        return;
    m_ending = true;
    // Always from the event loop, so that a caller of run() can follow even a send that fails at
    // once.
    QMetaObject::invokeMethod(this, [this, failure] { finish(failure); }, Qt::QueuedConnection);
}

void SendMail::finish(const QString& failure)
{
    sendUnderWay = nullptr;
    m_message.reset();
    m_fetchedPictures.reset();
    m_sentCopy.reset();
    // Going back from a question is the user's own choice: nothing to tell.
    if (!failure.isEmpty() && !m_wentBack)
        messageBox(m_form, failure, kMbOk);
    else if (failure.isEmpty() && !m_copyFailure.isEmpty())
        messageBox(m_form, QStringLiteral("El mensaje se envió, pero no se pudo guardar una copia.\n") + m_copyFailure,
                   kMbOk | kMbIconWarning);
    if (m_form)
        setWindowEnabled(true);
    if (m_progress)
        m_progress->close();
    Q_EMIT finished(failure);
    deleteLater();
}

// Uses m_form unchecked, so callers make sure that it still exists. Locking and unlocking must
// come in pairs, since the event filter is installed by one and removed by the other.
void SendMail::setWindowEnabled(bool enabled)
{
    // The window itself stays enabled so that the sheet over it still takes the click that
    // closes it; while disabled it refuses to close.
    m_form->centralWidget()->setEnabled(enabled);
    m_form->menuBar()->setEnabled(enabled);
    if (enabled)
        m_form->removeEventFilter(this);
    else
        m_form->installEventFilter(this);
}

bool SendMail::eventFilter(QObject* watched, QEvent* event)
{
    // ignore() tells Qt that the close was refused, and returning true keeps the event from the
    // form's own handler. Other events pass through.
    if (watched == m_form && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
