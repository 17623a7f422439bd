/*
 * Brings up a private D-Bus daemon with gnome-keyring on it and lets tests inspect, lock and
 * freeze that keyring. The constructor looks for the needed programs, then start() launches the
 * bus, puts its address in the environment, launches the keyring and polls ready(). That order
 * matters, because the Qt connection, the keyring and secret-tool all find the bus through that
 * variable. Entries are read and cleared by running secret-tool, locking goes through D-Bus calls,
 * and pausing uses signals.
 */
#include "tests/support/KeyringSession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <gio/gio.h>

#include <csignal>
#include <memory>

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kLoginKeyring = QStringLiteral("/org/freedesktop/secrets/collection/login");
// Used twice: start() creates the login keyring with it and unlock() sends it again, so both must
// use the same bytes.
const QByteArray kKeyringPassword = "llavero-de-las-pruebas";
// Also the limit for each D-Bus call and each run of secret-tool, not just for starting up.
constexpr int kStartMs = 15000;

// A session bus that listens in the tests' folder, lets everyone talk to everyone and activates
// no service.
const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// A secret as the Secret Service carries it: session, parameters, value, content type.
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// The order of the fields is the wire format, signature (oayays), so it must match the struct of
// the Secret Service and the reading operator below.
QDBusArgument& operator<<(QDBusArgument& argument, const Secret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Secret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

std::string missingProgram(const char* program, const char* package)
{
    if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
        return {};
    return std::string(program) + " is not installed (Debian package " + package + ")";
}

QByteArray secretTool(const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), arguments);
    if (!tool.waitForFinished(kStartMs))
        tool.kill();
    if (exitCode)
        *exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return tool.readAllStandardOutput();
}

// The call blocks, and a refusal or timeout comes back as an error message rather than a reply, so
// callers have to look at the type. The interface is a parameter because unlock() needs one of
// gnome-keyring's own on the same object.
QDBusMessage callKeyring(const QString& method, const QVariantList& arguments,
                         const QString& interface = QStringLiteral("org.freedesktop.Secret.Service"))
{
    QDBusMessage call = QDBusMessage::createMethodCall(kSecrets, kSecretsPath, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kStartMs);
}

// Kept at file level because a post routine is a plain function pointer: its lambda can capture
// nothing.
KeyringSession* running = nullptr;

} // namespace

// Has to stand outside the namespace, and before unlock() puts a Secret into a QVariant.
Q_DECLARE_METATYPE(Secret)

KeyringSession& KeyringSession::instance()
{
    if (!running) {
        running = new KeyringSession;
        // Stopped while the application is still there, not among the static objects after it.
        qAddPostRoutine([] {
            delete running;
            running = nullptr;
        });
    }
    return *running;
}

KeyringSession::KeyringSession()
{
    for (const auto& [program, package] : {std::pair{"dbus-daemon", "dbus-daemon"},
                                           std::pair{"gnome-keyring-daemon", "gnome-keyring"},
                                           std::pair{"secret-tool", "libsecret-tools"}}) {
        m_missing = missingProgram(program, package);
        // Stops at the first program not found, with m_started still false. When all three are
        // there, the last round leaves m_missing empty.
        if (!m_missing.empty())
            return;
    }
    m_started = start();
}

bool KeyringSession::start()
{
    QFile config(m_folder.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // The folder replaces %1 in the listen element. The daemon picks the socket's name inside it,
    // so the address is known only once the daemon prints it.
    config.write(QString::fromLatin1(kBusConfig).arg(m_folder.path()).toUtf8());
    config.close();

    m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon as a child that the destructor can stop, and --print-address=1
    // sends the address to standard output, which is still readable here because only the error
    // channel is forwarded.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QByteArray address;
    while (address.isEmpty() && m_bus.waitForReadyRead(kStartMs)) {
        // Output may arrive in pieces; waiting for a whole line avoids taking half an address.
        if (m_bus.canReadLine())
            address = m_bus.readLine().trimmed();
    }
    if (address.isEmpty())
        return false;
    // The whole program uses this bus from now on: the code under test, and the tools the tests run.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // GLib ends a process whose session bus goes away; this one outlives its bus, stopped at the end.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
    }

    QDir home(m_folder.filePath(QStringLiteral("home")));
    for (const char* folder : {"data", "config", "runtime"})
        home.mkpath(QString::fromLatin1(folder));
    // The runtime directory is meant for its owner alone under the XDG rules, so the other
    // permissions are taken away.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Copied after the bus address was set above, so the keyring inherits it and joins this bus.
    // Taken earlier, the copy would still carry the address of the user's session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // Without a display the keyring cannot put a prompt on the screen of whoever runs the tests.
    environment.remove(QStringLiteral("DISPLAY"));
    m_keyring.setProcessEnvironment(environment);
    // It warns of every prompt it cannot show; the tests want exactly that.
    m_keyring.setStandardOutputFile(QProcess::nullDevice());
    m_keyring.setStandardErrorFile(QProcess::nullDevice());
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(kStartMs))
        return false;
    // With --unlock it reads the login keyring's password from its input, and makes the keyring.
    m_keyring.write(kKeyringPassword);
    // The password is written without a line break, so the end of input is what marks it as
    // complete.
    m_keyring.closeWriteChannel();
    // Must happen before the first Secret is sent; unlock() relies on it.
    qDBusRegisterMetaType<Secret>();
    // Polls while events are still handled, and gives false if the keyring is not ready within the
    // 15 seconds, which leaves started() false.
    return QTest::qWaitFor([this] { return ready(); }, kStartMs);
}

bool KeyringSession::ready() const
{
    // Asks the bus first, so the keyring is called only once somebody owns its name.
    if (!QDBusConnection::sessionBus().interface()->isServiceRegistered(kSecrets).value())
        return false;
    const QDBusReply<QDBusObjectPath> alias = callKeyring(QStringLiteral("ReadAlias"), {QStringLiteral("default")});
    // The name can be there before the login keyring is. Until the default alias is set the
    // service answers "/", so only the login path counts as ready.
    return alias.isValid() && alias.value().path() == kLoginKeyring;
}

KeyringSession::~KeyringSession()
{
    // A process stopped by pause() would not act on the request to terminate until it is
    // continued, and would use up the whole wait.
    resume();
    // The keyring goes first, while the bus it is connected to still runs.
    for (QProcess* process : {&m_keyring, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

std::optional<QByteArray> KeyringSession::lookup(const QString& entry) const
{
    int exitCode = -1;
    const QByteArray secret = secretTool({QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("Velmora"),
                                          QStringLiteral("user"), entry},
                                         &exitCode);
    // A missing entry shows in the exit code, which lets an entry with an empty secret come back
    // as an empty value instead of nothing.
    if (exitCode != 0)
        return std::nullopt;
    return secret;
}

void KeyringSession::clearVelmora() const
{
    // secret-tool removes what matches the attributes given, so leaving out the user widens this
    // to all entries of the server.
    secretTool({QStringLiteral("clear"), QStringLiteral("server"), QStringLiteral("Velmora")});
}

void KeyringSession::clear(const QString& entry) const
{
    secretTool({QStringLiteral("clear"), QStringLiteral("server"), QStringLiteral("Velmora"), QStringLiteral("user"), entry});
}

bool KeyringSession::lock() const
{
    const QDBusMessage reply =
        callKeyring(QStringLiteral("Lock"), {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLoginKeyring)})});
    // True means that the service answered without an error; the list of locked objects in the
    // reply is not looked at.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool KeyringSession::unlock() const
{
    // Without a prompt: gnome-keyring's own call that takes the password, sent in the clear
    // through a plain session of this connection.
    const QDBusMessage opened =
        callKeyring(QStringLiteral("OpenSession"), {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    // OpenSession replies with two values, the algorithm's output and the session's path. The
    // second names the session that the secret below has to carry.
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() != 2)
        return false;
    // The parameters stay empty because a plain session encrypts nothing.
    const Secret secret{qvariant_cast<QDBusObjectPath>(opened.arguments().at(1)), {}, kKeyringPassword, QStringLiteral("text/plain")};
    const QDBusMessage reply = callKeyring(QStringLiteral("UnlockWithMasterPassword"),
                                           {QVariant::fromValue(QDBusObjectPath(kLoginKeyring)), QVariant::fromValue(secret)},
                                           QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"));
    return reply.type() == QDBusMessage::ReplyMessage;
}

void KeyringSession::pause()
{
    // The process id is 0 when nothing runs, and kill() with 0 would signal the tests' own process
    // group. A stopped keyring keeps its name on the bus, so callers wait for an answer instead of
    // getting an error at once.
    if (m_keyring.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_keyring.processId()), SIGSTOP);
}

void KeyringSession::resume()
{
    // Continuing a process that was not stopped does nothing, so the destructor can call this
    // without knowing whether pause() came before.
    if (m_keyring.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(m_keyring.processId()), SIGCONT);
}
