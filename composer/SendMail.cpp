#include "composer/SendMail.h"

#include "composer/Form1.h"
#include "composer/FrmProgress.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/WebBrowser.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Message.h"
#include "platform/mail/UserText.h"
#include "platform/profile/Windows1252.h"
#include "platform/shell/PathIsUrl.h"
#include "platform/shell/PictureContent.h"
#include "settings/AccountSettings.h"
#include "settings/Keyring.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace velmora {

namespace field = mail::field;
using mail::MailError;

namespace {
constexpr int kConnectionTimeoutSeconds = 15;
int testConnectionTimeoutSeconds = 0;
const QString kBackgroundName = QStringLiteral("BackGround");
const QString kDocumentUnreadable = QStringLiteral("No se pudo leer el documento del mensaje.");
const QString kKeyringSilent = QStringLiteral(
    "No se ha enviado el mensaje: el llavero del escritorio no ha dado la contraseña de la cuenta; "
    "desbloquéelo, o escriba de nuevo la contraseña en «Configurar».");
const QString kLocalPrefix = QStringLiteral("file:///");
const QChar kPlaceholder(u'\0');

// The BODY's background and every picture's source, as written in the markup (not resolved:
// "FILE:///" must stay as the user wrote it).
const QString kReadDocument = QStringLiteral(R"JS(
(function () {
    var body = document.getElementsByTagName('BODY')[0];
    return {
        background: body && body.hasAttribute('background') ? body.getAttribute('background') : '',
        sources: Array.prototype.map.call(document.images, function (picture) {
            return picture.getAttribute('src') || '';
        })
    };
})()
)JS");

// The markup with the references rewritten, made on a copy in a document without a window, so
// that the document shown never changes and nothing of the copy is fetched.
const QString kWriteCopy = QStringLiteral(R"JS(
(function (changes) {
    var inert = document.implementation.createHTMLDocument('');
    var copy = inert.importNode(document.documentElement, true);
    var body = copy.getElementsByTagName('BODY')[0];
    if (changes.background !== null && body)
        body.setAttribute('background', changes.background);
    var pictures = copy.getElementsByTagName('IMG');
    Object.keys(changes.sources).forEach(function (index) {
        if (pictures[index])
            pictures[index].setAttribute('src', changes.sources[index]);
    });
    return copy.outerHTML;
})(%1)
)JS");

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The name goes into a Content-ID header and a "cid:" URL. A character outside ASCII letters,
// digits, ".", "-" and "_" would need an encoding there on which mail readers do not agree
// (a "%" or "#" changes the URL, an accent makes an 8-bit header), so it becomes "_".
QString referenceName(const QString& stem, int index)
{
    QString name = mail::withoutLineBreaks(stem);
    for (QChar& c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'.' || c == u'-' || c == u'_';
        if (!plain)
            c = u'_';
    }
    return name + QString::number(index);
}

void addRelatedPart(mail::Message& message, const QString& location, const QString& name)
{
    mail::BodyPart& part = message.AddRelatedBodyPart(location, name, field::kReferenceTypeLocation);
    // Markup pasted or written by hand may point anywhere; only a picture leaves with the message.
    const QString file = localFileOf(location);
    if (!holdsPicture(file))
        throw MailError(QStringLiteral("No se ha enviado el mensaje: «%1» no es una imagen, y en el cuerpo del mensaje "
                                       "solo se pueden incluir imágenes. Quítelo del mensaje y vuelva a enviarlo.")
                            .arg(QDir::toNativeSeparators(file)));
    part.fields().setItem(field::kContentId, name);
    part.fields().Update();
}
} // namespace

QString GetStringFile(const QString& text, bool plusAsBlank)
{
    QString decoded = text;
    if (plusAsBlank)
        decoded.replace(u'+', u' ');
    decoded.replace(QStringLiteral("%25"), QString(kPlaceholder));
    for (qsizetype percent = decoded.indexOf(u'%'); percent >= 0; percent = decoded.indexOf(u'%')) {
        const QString digits = decoded.mid(percent + 1, 2);
        if (digits.size() != 2 || !isHexDigit(digits[0]) || !isHexDigit(digits[1]))
            throw MailError(QStringLiteral("El nombre de archivo «%1» tiene un «%» que no va seguido de dos cifras "
                                           "hexadecimales.").arg(text));
        const QChar character = windows1252Character(static_cast<unsigned char>(digits.toInt(nullptr, 16)));
        decoded.replace(u'%' + digits, QString(character));
    }
    decoded.replace(kPlaceholder, u'%');
    decoded.replace(u'/', u'\\');
    decoded.replace(u' ', u'_');
    return decoded;
}

std::optional<QString> FileNameFromURL(const QString& url)
{
    const qsizetype slash = url.lastIndexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const QString stem = GetStringFile(url.mid(slash + 1), true);
    if (stem.isEmpty())
        return std::nullopt;
    return stem;
}

SendMail* SendMail::run(Form1& form)
{
    auto* sending = new SendMail(form);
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
        mail::Configuration configuration;
        mail::Fields& fields = configuration.fields();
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

        m_message = std::make_unique<mail::Message>();
        m_message->setConfiguration(configuration);
        m_message->setFrom(account.usuario);
        m_message->setTo(m_form->TxtPara()->text());
        m_message->setCC(m_form->TxtCC()->text());
        m_message->setBCC(m_form->TxtCCO()->text());
        m_message->setSubject(m_form->TxtAsunto()->text());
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
    page->runJavaScript(kReadDocument, QWebEngineScript::ApplicationWorld,
                                                 [self](const QVariant& state) {
                                                     if (self)
                                                         self->documentRead(state);
                                                 });
}

void SendMail::documentRead(const QVariant& state)
{
    const QVariantMap document = state.toMap();
    if (!m_form || !document.contains(QStringLiteral("sources"))) {
        end(kDocumentUnreadable);
        return;
    }
    QJsonObject changes{{QStringLiteral("background"), QJsonValue::Null}};
    QJsonObject sources;
    try {
        const QString background = document.value(QStringLiteral("background")).toString();
        if (!background.isEmpty() && PathIsURLA(background) != 1) {
            addRelatedPart(*m_message, background, kBackgroundName);
            changes[QStringLiteral("background")] = QStringLiteral("cid:") + kBackgroundName;
        }
        // Pictures are numbered over all of them, embedded or not; the same file twice is
        // embedded twice, under two names.
        const QStringList pictures = document.value(QStringLiteral("sources")).toStringList();
        for (int i = 0; i < pictures.size(); ++i) {
            const QString& source = pictures[i];
            if (!source.startsWith(kLocalPrefix, Qt::CaseSensitive))
                continue;
            const std::optional<QString> stem = FileNameFromURL(source);
            if (!stem)
                continue;
            const QString name = referenceName(*stem, i);
            addRelatedPart(*m_message, source, name);
            sources[QString::number(i)] = QStringLiteral("cid:") + name;
        }
    } catch (const MailError& error) {
        end(error.description());
        return;
    }
    changes[QStringLiteral("sources")] = sources;

    const QString script = kWriteCopy.arg(QString::fromUtf8(QJsonDocument(changes).toJson(QJsonDocument::Compact)));
    QPointer<SendMail> self(this);
    m_form->WebBrowser1()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                                 [self](const QVariant& markup) {
                                                     if (self)
                                                         self->copyWritten(markup);
                                                 });
}

void SendMail::copyWritten(const QVariant& markup)
{
    if (!m_form || markup.typeId() != QMetaType::QString) {
        end(kDocumentUnreadable);
        return;
    }
    try {
        m_message->setHTMLBody(markup.toString());
        ListView* attachments = m_form->ListView1();
        for (int i = 0; i < attachments->count(); ++i)
            m_message->AddAttachment(attachments->key(i));

        const int priority = m_form->priorityIndex();
        mail::Fields& fields = m_message->fields();
        fields.setItem(field::kPriority, priority - 1);
        fields.setItem(field::kXPriority, priority - 1);
        fields.setItem(field::kImportance, priority);
        if (m_form->SubMnuOpciones(1)->isChecked()) {
            fields.setItem(field::kDispositionNotificationTo, m_message->from());
            fields.setItem(field::kReturnReceiptTo, m_message->from());
        }
        fields.Update();
    } catch (const MailError& error) {
        end(error.description());
        return;
    }
    transfer();
}

void SendMail::transfer()
{
    mail::Message* message = m_message.get();
    m_worker = QThread::create([this, message] {
        try {
            message->Send();
        } catch (const MailError& error) {
            m_workerFailure = error.description();
        }
    });
    connect(m_worker, &QThread::finished, this, [this] {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
        end(m_workerFailure);
    });
    m_worker->start();
}

void SendMail::end(const QString& failure)
{
    if (m_ending)
        return;
    m_ending = true;
    // Always from the event loop, so that a caller of run() can follow even a send that fails at
    // once.
    QMetaObject::invokeMethod(this, [this, failure] { finish(failure); }, Qt::QueuedConnection);
}

void SendMail::finish(const QString& failure)
{
    m_message.reset();
    if (!failure.isEmpty())
        messageBox(m_form, failure, kMbOk);
    if (m_form)
        setWindowEnabled(true);
    if (m_progress)
        m_progress->close();
    Q_EMIT finished(failure);
    deleteLater();
}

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
    if (watched == m_form && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
