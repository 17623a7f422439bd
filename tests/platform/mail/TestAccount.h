#pragma once

#include "platform/mail/Configuration.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The eight configuration fields as the composer sets them, committed.
velmora::mail::Configuration testAccount(const QString& server, const QString& port, const QString& ssl = QStringLiteral("0"),
                                         const QString& aut = QStringLiteral("0"),
                                         const QString& password = QStringLiteral("secreta"));

// Writes a file into the folder and returns its path.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content);

// Small files whose content names their type.
QByteArray gifBytes();
QByteArray pngBytes();
QByteArray pdfBytes();

// The bytes' base64 as every reader expects it: lines of 76 characters ending in CR LF.
QByteArray base64InLines(const QByteArray& bytes);

// An EHLO or HELO line whose argument is a domain of two labels or more, or the address literal
// of the loopback address the tests connect from.
bool namesTheClientProperly(const QString& line);
