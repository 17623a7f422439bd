#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>

// A D-Bus session of the tests' own with gnome-keyring on it, its login keyring unlocked with a
// password the tests know, in a home folder of its own: the user's session and keyring are never
// reached. The bus can start nothing, so a keyring that wants to ask the user to unlock it
// finds nobody to ask, as when the user declines.
//
// One for the whole test program (a process keeps the session bus it first connected to), made
// by its first use, before anything of the program has looked for a session bus, and stopped
// when the application ends. Tests read back what the program kept
// with secret-tool, as anyone with the user's session could.
class KeyringSession {
public:
    static KeyringSession& instance();

    // "" when the programs it needs are there, otherwise which is not (naming the Debian package
    // `make test` installs).
    const std::string& missing() const { return m_missing; }
    // Whether it runs, when nothing is missing.
    bool started() const { return m_started; }

    // The secret that `secret-tool lookup server Velmora user <entry>` prints; nothing when it
    // finds none.
    std::optional<QByteArray> lookup(const QString& entry) const;
    // Every entry of the service "Velmora" removed (`secret-tool clear server Velmora`).
    void clearVelmora() const;
    void clear(const QString& entry) const;

    // The login keyring locked, and unlocked again with its password.
    bool lock() const;
    bool unlock() const;

    // The keyring stopped in its tracks, so that it answers nothing, and let go on again.
    void pause();
    void resume();

    ~KeyringSession();

private:
    KeyringSession();
    bool start();
    bool ready() const;

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_keyring;
    std::string m_missing;
    bool m_started = false;
};
