#include "settings/Keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace velmora {

namespace {

const QString kService = QStringLiteral("Velmora");
const QString kSecretServiceName = QStringLiteral("org.freedesktop.secrets");
// Long enough for the user to answer the store's own request to unlock it.
constexpr int kDeadlineMs = 120000;
int testDeadlineMs = 0;

// Starts job and hands it to done when it finishes, or nothing when the deadline comes first.
// A job that is late is left to end on its own (it deletes itself then): the store still
// holds a reference to it.
void run(QKeychain::Job* job, QObject* context, std::function<void(const QKeychain::Job*)> done)
{
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, done](const QKeychain::Job* finished) {
        if (*answered)
            return;
        *answered = true;
        done(finished);
    };
    QObject::connect(job, &QKeychain::Job::finished, context, answer);
    QTimer::singleShot(testDeadlineMs > 0 ? testDeadlineMs : kDeadlineMs, context, [answer] { answer(nullptr); });
    job->start();
}

} // namespace

bool keyringAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* names = bus.interface();
    return names->isServiceRegistered(kSecretServiceName).value()
        || names->activatableServiceNames().value().contains(kSecretServiceName);
}

QString keyringEntry(const QString& usuario, const QString& servidor)
{
    return usuario + u'@' + servidor;
}

void readFromKeyring(const QString& entry, QObject* context, std::function<void(std::optional<QString>)> done)
{
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(entry);
    run(job, context, [done](const QKeychain::Job* finished) {
        const auto* read = qobject_cast<const QKeychain::ReadPasswordJob*>(finished);
        done(read && read->error() == QKeychain::NoError ? std::optional<QString>(read->textData()) : std::nullopt);
    });
}

void writeToKeyring(const QString& entry, const QString& password, QObject* context, std::function<void(bool)> done)
{
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(entry);
    job->setTextData(password);
    run(job, context, [done](const QKeychain::Job* finished) {
        done(finished && finished->error() == QKeychain::NoError);
    });
}

void removeFromKeyring(const QString& entry)
{
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(entry);
    job->start();
}

void setKeyringDeadlineForTests(int milliseconds)
{
    testDeadlineMs = milliseconds;
}

} // namespace velmora
