#pragma once

#include <QProcess>
#include <QStringList>

// A test server written in Python that prints "PORT <n>" once it listens and stops when its
// standard input closes. Starts it with the script and its arguments; the port, or 0 when it
// did not start in time.
int startScriptServer(QProcess& server, const QStringList& scriptAndArguments);
void stopScriptServer(QProcess& server);
