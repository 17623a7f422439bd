#include "composer/Recovery.h"

#include "composer/UserFolders.h"

#include "composer/MessageChanges.h"
#include "composer/MessageForm.h"
#include "composer/OtherWindow.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/PastedHtml.h"
#include "platform/profile/PrivateFileReplacement.h"
#include "platform/shell/PictureContent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QPointer>
#include <utility>

namespace velmora {

namespace {

constexpr auto kDefaultSavePeriod = std::chrono::seconds(30);
// Written into each file and compared on reading; a file with any other value is refused as a
// whole.
const QString kFormat = QStringLiteral("velmora-recuperacion-1");

// One file a window: "recuperacion-" and the window's own name. Runs of before kept one file,
// "mensaje.json", which is offered all the same.
const QString kOwnFilePrefix = QStringLiteral("recuperacion-");
const QString kEarlierFileName = QStringLiteral("mensaje.json");

// Only the user may read what is written there; the folder keeps others out of the files.
std::optional<QString> makePrivateStateFolder()
{
    return makePrivateFolder(userStateFolder());
}

// The folder of a recovery file's pasted pictures, beside it.
QString picturesFolderOf(const QString& file)
{
    const QFileInfo info(file);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("-imagenes");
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

QString lockPathOf(const QString& file)
{
    return file + QStringLiteral(".lock");
}

// A name no other window, in this program or another, is using.
QString newOwnFilePath()
{
    static int windows = 0;
    return userStateFolder() + u'/' + kOwnFilePrefix
        + QStringLiteral("%1-%2-%3.json")
              .arg(QCoreApplication::applicationPid())
              .arg(QDateTime::currentMSecsSinceEpoch(), 0, 36)
              .arg(++windows);
}

} // namespace

QByteArray recoveryFileText(const mail::ComposedMessage& m)
{
    QStringList attachments;
    for (const mail::AttachedFile& file : m.attachments)
        attachments.append(file.path);
    const QJsonObject object{
        {QStringLiteral("formato"), kFormat},
        {QStringLiteral("para"), m.to},
        {QStringLiteral("cc"), m.cc},
        {QStringLiteral("cco"), m.bcc},
        {QStringLiteral("asunto"), m.subject},
        {QStringLiteral("campoCC"), m.ccShown},
        {QStringLiteral("campoCCO"), m.bccShown},
        {QStringLiteral("cuerpo"), m.markup},
        {QStringLiteral("adjuntos"), QJsonArray::fromStringList(attachments)},
        {QStringLiteral("prioridad"), m.priority},
        {QStringLiteral("confirmacion"), m.receipt},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<mail::ComposedMessage> parseRecoveryFile(const QByteArray& text)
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
    mail::ComposedMessage m;
    m.to = field("para").toString();
    m.cc = field("cc").toString();
    m.bcc = field("cco").toString();
    m.subject = field("asunto").toString();
    m.ccShown = field("campoCC").toBool();
    m.bccShown = field("campoCCO").toBool();
    m.markup = field("cuerpo").toString();
    for (const QJsonValue& path : field("adjuntos").toArray()) {
        if (!path.isString())
            return std::nullopt;
        m.attachments.append({path.toString(), {}, 0});
    }
    m.priority = priority;
    m.receipt = field("confirmacion").toBool();
    return m;
}

std::optional<QString> writeRecoveryFile(const QString& path, const QByteArray& text)
{
    if (std::optional<QString> refused = makePrivateStateFolder())
        return refused;
    if (std::optional<QString> refused = whyNotReplaceable(path))
        return refused;
    // On disk before it replaces the previous copy, so that even a system crash leaves one whole.
    return replacePrivateFile(path, std::string_view(text.constData(), size_t(text.size())), std::nullopt);
}

Recovery::Recovery(MessageForm& form, MessageChanges& changes, QWidget& window)
    : QObject(&form)
    , m_form(form)
    , m_window(window)
    , m_changes(changes)
{
    takeFile(newOwnFilePath());
    m_writer.setMaxThreadCount(1);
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

Recovery::~Recovery()
{
    m_writer.waitForDone();
}

QString Recovery::folder()
{
    return userStateFolder();
}

void Recovery::takeFile(const QString& path)
{
    makePrivateStateFolder();
    auto lock = std::make_unique<QLockFile>(lockPathOf(path));
    // Held while the window runs, so that another start sees the file is no orphan; a window
    // that crashed leaves a lock whose process is gone, which counts as none.
    lock->setStaleLockTime(0);
    lock->tryLock(0);
    m_lock = std::move(lock);
    m_path = path;
    if (m_pictures.isEmpty())
        m_pictures = picturesFolderOf(path);
}

QStringList Recovery::orphanFiles() const
{
    QFileInfoList found = QDir(userStateFolder()).entryInfoList({kOwnFilePrefix + u'*' + QStringLiteral(".json"), kEarlierFileName},
                                                            QDir::Files, QDir::Time);
    QStringList orphans;
    for (const QFileInfo& file : found) {
        if (file.absoluteFilePath() == m_path)
            continue;
        QLockFile probe(lockPathOf(file.absoluteFilePath()));
        probe.setStaleLockTime(0);
        if (probe.tryLock(0))
            orphans.append(file.absoluteFilePath());
    }
    return orphans;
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
    m_form.read([self, generation = m_generation](const std::optional<mail::ComposedMessage>& message) {
        // Sent, discarded or made new while it was being read: the file stays gone.
        if (!self || !message || self->m_generation != generation)
            return;
        // The writer is waited for when the object goes, so it outlives every write; a queued
        // signal to an object gone is dropped.
        Recovery* recovery = self;
        recovery->m_writer.start([recovery, path = recovery->m_path, text = recoveryFileText(*message)] {
            const std::optional<QString> failure = writeRecoveryFile(path, text);
            QMetaObject::invokeMethod(recovery, [recovery, failure] { recovery->written(failure); }, Qt::QueuedConnection);
        });
    });
}

void Recovery::written(const std::optional<QString>& failure)
{
    if (failure) {
        if (!std::exchange(m_failing, true))
            Q_EMIT failureChanged(QStringLiteral("No se pudo guardar la copia de recuperación del mensaje: %1.").arg(*failure));
        return;
    }
    if (std::exchange(m_failing, false))
        Q_EMIT failureChanged(QString());
    Q_EMIT saved();
}

void Recovery::remove()
{
    ++m_generation;
    m_writer.waitForDone();
    QFile::remove(m_path);
}

void Recovery::discard()
{
    remove();
    QDir(m_pictures).removeRecursively();
}

void Recovery::sweepLeftLocks() const
{
    // A window killed before its message was kept leaves a lock and nothing else: taken, the
    // lock of a process gone goes with it.
    for (const QFileInfo& lockFile : QDir(userStateFolder()).entryInfoList({kOwnFilePrefix + QStringLiteral("*.json.lock")}, QDir::Files)) {
        const QString file = lockFile.absoluteFilePath().chopped(QStringLiteral(".lock").size());
        if (QFileInfo::exists(file) || file == m_path)
            continue;
        QLockFile probe(lockFile.absoluteFilePath());
        probe.setStaleLockTime(0);
        probe.tryLock(0);
    }
}

bool Recovery::offerAtStart()
{
    const QStringList orphans = orphanFiles();
    for (qsizetype i = 0; i < orphans.size(); ++i) {
        const QString& orphan = orphans[i];
        QLockFile asking(lockPathOf(orphan));
        asking.setStaleLockTime(0);
        // Another window starting at the same time has taken it.
        if (!asking.tryLock(0))
            continue;
        if (messageBox(&m_window, QStringLiteral("Se encontró un mensaje sin enviar. ¿Recuperarlo?"),
                       kMbYesNo | kMbIconQuestion)
            != kIdYes) {
            QFile::remove(orphan);
            QDir(picturesFolderOf(orphan)).removeRecursively();
            continue;
        }
        // Read as it would be written: never through a link.
        const ReplacementSource file = readForReplacement(orphan);
        if (!file.readable) {
            setAside(orphan, file.error);
            continue;
        }
        const std::optional<mail::ComposedMessage> message = parseRecoveryFile(QByteArray::fromStdString(file.bytes));
        if (!message) {
            setAside(orphan, QStringLiteral("su contenido no es el de un mensaje"));
            continue;
        }
        // The message is this window's now, and so is its file.
        asking.unlock();
        QFile::remove(m_path);
        const QString own = m_path;
        m_lock.reset();
        QFile::rename(orphan, own);
        // Its pictures stay where its markup names them, and are this window's now.
        m_pictures = picturesFolderOf(orphan);
        takeFile(own);
        Q_EMIT picturesFolderChanged(m_pictures);
        restore(*message);
        // The others left are offered each in a window of its own.
        if (i + 1 < orphans.size())
            openOtherWindow({});
        sweepLeftLocks();
        return true;
    }
    sweepLeftLocks();
    return false;
}

void Recovery::setAside(const QString& orphan, const QString& reason)
{
    const QString aside = userStateFolder() + QStringLiteral("/mensaje-dañado-%1.json")
                                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const bool moved = QFile::rename(orphan, aside);
    if (!moved)
        QFile::remove(orphan);
    messageBox(&m_window,
               QStringLiteral("No se pudo recuperar el mensaje sin enviar: %1.").arg(reason)
                   + (moved ? QStringLiteral("\nEl archivo se guardó aparte como %1.").arg(aside) : QString()),
               kMbOk | kMbIconWarning);
}

void Recovery::restore(const mail::ComposedMessage& recovered)
{
    // The file could have been written by anything: its markup is taken as a paste is.
    mail::ComposedMessage m = recovered;
    m.markup = QString::fromStdString(cleanDocumentHtml(recovered.markup.toStdString(), isRecoveredPicture));
    m_restoring = true;
    QPointer<Recovery> self(this);
    const QStringList missing = m_form.show(m, [self](bool) {
        if (self)
            Q_EMIT self->restored();
    });
    m_restoring = false;
    if (!missing.isEmpty())
        messageBox(&m_window, QStringLiteral("Estos adjuntos ya no existen y no se añadieron:\n%1").arg(missing.join(QLatin1Char('\n'))),
                   kMbOk | kMbIconWarning);
}

} // namespace velmora
