#include "composer/Recovery.h"

#include "composer/Attachments.h"
#include "composer/Form1.h"
#include "composer/MessageChanges.h"
#include "composer/StatusStrip.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/PastedHtml.h"
#include "platform/editing/WebBrowser.h"
#include "platform/profile/PrivateFileReplacement.h"
#include "platform/shell/PictureContent.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <utility>

namespace velmora {

namespace {

constexpr auto kDefaultSavePeriod = std::chrono::seconds(30);
const QString kFormat = QStringLiteral("velmora-recuperacion-1");

QString stateFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/velmora");
}

// What a recovered message may show of local files: pictures, and files gone since (which show
// nothing and are not sent). Anything else the file names goes, as in a paste.
bool isRecoveredPicture(const std::string& source)
{
    const QString location = QString::fromStdString(source);
    const QString file = localFileOf(location);
    const bool local = file != location || QDir::isAbsolutePath(file);
    return local && (!QFileInfo::exists(file) || holdsPicture(file));
}

} // namespace

QByteArray recoveryFileText(const RecoveredMessage& m)
{
    const QJsonObject object{
        {QStringLiteral("formato"), kFormat},
        {QStringLiteral("para"), m.para},
        {QStringLiteral("cc"), m.cc},
        {QStringLiteral("cco"), m.cco},
        {QStringLiteral("asunto"), m.asunto},
        {QStringLiteral("campoCC"), m.ccShown},
        {QStringLiteral("campoCCO"), m.ccoShown},
        {QStringLiteral("cuerpo"), m.markup},
        {QStringLiteral("adjuntos"), QJsonArray::fromStringList(m.attachments)},
        {QStringLiteral("prioridad"), m.priority},
        {QStringLiteral("confirmacion"), m.receipt},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<RecoveredMessage> parseRecoveryFile(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    if (o.value(QStringLiteral("formato")).toString() != kFormat)
        return std::nullopt;
    const auto field = [&](const char* key) { return o.value(QLatin1String(key)); };
    for (const char* key : {"para", "cc", "cco", "asunto", "cuerpo"})
        if (!field(key).isString())
            return std::nullopt;
    for (const char* key : {"campoCC", "campoCCO", "confirmacion"})
        if (!field(key).isBool())
            return std::nullopt;
    const int priority = field("prioridad").toInt(-1);
    if (priority < 0 || priority > 2 || !field("adjuntos").isArray())
        return std::nullopt;
    RecoveredMessage m;
    m.para = field("para").toString();
    m.cc = field("cc").toString();
    m.cco = field("cco").toString();
    m.asunto = field("asunto").toString();
    m.ccShown = field("campoCC").toBool();
    m.ccoShown = field("campoCCO").toBool();
    m.markup = field("cuerpo").toString();
    for (const QJsonValue& path : field("adjuntos").toArray()) {
        if (!path.isString())
            return std::nullopt;
        m.attachments.append(path.toString());
    }
    m.priority = priority;
    m.receipt = field("confirmacion").toBool();
    return m;
}

std::optional<QString> writeRecoveryFile(const QByteArray& text)
{
    // Only the user may read what is being written; the folder keeps others out of the file.
    if (std::optional<QString> refused = makePrivateFolder(stateFolder()))
        return refused;
    if (std::optional<QString> refused = whyNotReplaceable(Recovery::filePath()))
        return refused;
    // On disk before it replaces the previous copy, so that even a system crash leaves one whole.
    return replacePrivateFile(Recovery::filePath(), std::string_view(text.constData(), size_t(text.size())), std::nullopt);
}

Recovery::Recovery(Form1& form, MessageChanges& changes)
    : QObject(&form)
    , m_form(form)
    , m_changes(changes)
{
    m_writer.setMaxThreadCount(1);
    m_form.WebBrowser1()->setPastedPictureFolder(picturesFolder());
    m_timer.setInterval(kDefaultSavePeriod);
    connect(&m_timer, &QTimer::timeout, this, &Recovery::saveNow);
    m_timer.start();
    // Several files come in one after the other: one save once they are all listed.
    connect(&m_changes, &MessageChanges::attachmentsChanged, this, [this] {
        if (m_restoring || std::exchange(m_saveQueued, true))
            return;
        QMetaObject::invokeMethod(this, [this] {
            m_saveQueued = false;
            saveNow();
        }, Qt::QueuedConnection);
    });
}

QString Recovery::filePath()
{
    return stateFolder() + QStringLiteral("/mensaje.json");
}

QString Recovery::picturesFolder()
{
    const QFileInfo file(filePath());
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("-imagenes");
}

std::chrono::milliseconds Recovery::savePeriod() const
{
    return m_timer.intervalAsDuration();
}

void Recovery::setSavePeriod(std::chrono::milliseconds period)
{
    m_timer.setInterval(period);
}

void Recovery::saveNow()
{
    if (!m_changes.changed()) {
        remove();
        Q_EMIT saved();
        return;
    }
    QPointer<Recovery> self(this);
    const int generation = m_generation;
    m_form.HTML()->outerHtml([self, generation](const QString& markup) {
        // Sent, discarded or made new while the document was being read: nothing to keep.
        if (!self || self->m_generation != generation)
            return;
        // The writer is waited for when the object goes, so it outlives every write; a queued
        // call to an object gone is dropped.
        Recovery* recovery = self;
        recovery->m_writer.start([recovery, text = recoveryFileText(recovery->readWindow(markup))] {
            const std::optional<QString> failure = writeRecoveryFile(text);
            QMetaObject::invokeMethod(recovery, [recovery, failure] { recovery->written(failure); }, Qt::QueuedConnection);
        });
    });
}

void Recovery::written(const std::optional<QString>& failure)
{
    if (failure) {
        if (!std::exchange(m_failureShown, true))
            m_form.statusStrip()->setText(
                QStringLiteral("No se pudo guardar la copia de recuperación del mensaje: %1.").arg(*failure));
        return;
    }
    if (std::exchange(m_failureShown, false))
        m_form.statusStrip()->setText(QString());
    Q_EMIT saved();
}

RecoveredMessage Recovery::readWindow(const QString& markup) const
{
    RecoveredMessage m;
    m.para = m_form.TxtPara()->text();
    m.cc = m_form.TxtCC()->text();
    m.cco = m_form.TxtCCO()->text();
    m.asunto = m_form.TxtAsunto()->text();
    m.ccShown = m_form.SubMnuVer(0)->isChecked();
    m.ccoShown = m_form.SubMnuVer(1)->isChecked();
    m.markup = markup;
    const ListView* list = m_form.ListView1();
    for (int i = 0; i < list->count(); ++i)
        m.attachments.append(list->key(i));
    m.priority = m_form.priorityIndex();
    m.receipt = m_form.SubMnuOpciones(1)->isChecked();
    return m;
}

void Recovery::remove()
{
    ++m_generation;
    m_writer.waitForDone();
    QFile::remove(filePath());
}

void Recovery::discard()
{
    remove();
    QDir(picturesFolder()).removeRecursively();
}

bool Recovery::offerAtStart()
{
    if (!QFileInfo(filePath()).exists() && !QFileInfo(filePath()).isSymLink()) {
        // Pictures of a message sent before the program was stopped.
        discard();
        return false;
    }
    if (messageBox(&m_form, QStringLiteral("Se encontró un mensaje sin enviar. ¿Recuperarlo?"), kMbYesNo | kMbIconQuestion)
        != kIdYes) {
        discard();
        return false;
    }
    // Read as it would be written: never through a link.
    const ReplacementSource file = readForReplacement(filePath());
    if (!file.readable) {
        setAside(file.error);
        return false;
    }
    const std::optional<RecoveredMessage> message = parseRecoveryFile(QByteArray::fromStdString(file.bytes));
    if (!message) {
        setAside(QStringLiteral("su contenido no es el de un mensaje"));
        return false;
    }
    restore(*message);
    return true;
}

void Recovery::setAside(const QString& reason)
{
    const QString aside = stateFolder() + QStringLiteral("/mensaje-dañado-%1.json")
                                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const bool moved = QFile::rename(filePath(), aside);
    if (!moved)
        remove();
    messageBox(&m_form,
               QStringLiteral("No se pudo recuperar el mensaje sin enviar: %1.").arg(reason)
                   + (moved ? QStringLiteral("\nEl archivo se guardó aparte como %1.").arg(aside) : QString()),
               kMbOk | kMbIconWarning);
}

void Recovery::restore(const RecoveredMessage& m)
{
    m_restoring = true;
    m_form.TxtPara()->setText(m.para);
    m_form.TxtCC()->setText(m.cc);
    m_form.TxtCCO()->setText(m.cco);
    m_form.TxtAsunto()->setText(m.asunto);
    // Through the menu, as the user shows and hides the rows.
    if (m_form.SubMnuVer(0)->isChecked() != m.ccShown)
        m_form.SubMnuVer(0)->trigger();
    if (m_form.SubMnuVer(1)->isChecked() != m.ccoShown)
        m_form.SubMnuVer(1)->trigger();
    QStringList missing;
    for (const QString& path : m.attachments) {
        m_form.attachments()->AddAttachmentItem(path, *m_form.ListView1());
        if (m_form.ListView1()->indexOfKey(path) < 0)
            missing.append(path);
    }
    m_form.SubMnuPrioridad(m.priority)->trigger();
    m_form.SubMnuOpciones(1)->setChecked(m.receipt);
    m_restoring = false;
    if (!missing.isEmpty())
        messageBox(&m_form, QStringLiteral("Estos adjuntos ya no existen y no se añadieron:\n%1").arg(missing.join(QLatin1Char('\n'))),
                   kMbOk | kMbIconWarning);
    QPointer<Recovery> self(this);
    // The file could have been written by anything: what it holds is taken as a paste is.
    const QString markup = QString::fromStdString(cleanDocumentHtml(m.markup.toStdString(), isRecoveredPicture));
    m_form.HTML()->restoreMarkup(markup, [self](bool) {
        if (self)
            Q_EMIT self->restored();
    });
}

} // namespace velmora
