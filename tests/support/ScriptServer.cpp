/*
 * Launches a Python script and reads its output until it announces a port; stopping closes its
 * input first and kills it only after five seconds.
 */
#include "tests/support/ScriptServer.h"

namespace {
// Debian's interpreter has what the servers import (aiosmtpd); another python3 may come first
// on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");
constexpr int kStartTimeoutMs = 15000;
} // namespace

int startScriptServer(QProcess& server, const QStringList& scriptAndArguments)
{
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(kPython, scriptAndArguments);
    // The time-out restarts with each output; a script that exits early also ends the loop, giving
    // 0.
    while (server.waitForReadyRead(kStartTimeoutMs)) {
        while (server.canReadLine()) {
            const QByteArray line = server.readLine().trimmed();
            if (line.startsWith("PORT "))
                return line.mid(5).toInt();
        }
    }
    return 0;
}

void stopScriptServer(QProcess& server)
{
    server.closeWriteChannel();
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished(5000);
    }
}
