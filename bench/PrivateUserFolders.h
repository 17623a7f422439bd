#pragma once

// The program's own code keeps files for the user (a recovery file and its pictures, a word list,
// settings) and so do the libraries (caches): while a benchmark runs, all of them go to a folder
// of the run, removed at its end, never to the user's own folders. No session bus either: the
// desktop's would hold the user's keyring, and with none given the D-Bus library would start one
// for every X server a benchmark starts and leave it running.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace velmora::bench {

class PrivateUserFolders {
public:
    // The folder is made under base: the system's temporary folder, or another on the disk the
    // user's files live on when writing to that disk is what is measured.
    explicit PrivateUserFolders(const QString& base = QDir::tempPath())
        : m_folder(QDir(base).filePath(QStringLiteral(".velmora-bench-XXXXXX")))
    {
        for (const char* kind : {"STATE", "DATA", "CONFIG", "CACHE"})
            qputenv(QByteArray("XDG_") + kind + "_HOME", m_folder.filePath(QString::fromLatin1(kind).toLower()).toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-benchmarks-have-no-session-bus");
    }

private:
    QTemporaryDir m_folder;
};

} // namespace velmora::bench
