#pragma once

#include "tests/platform/editing/Await.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

// Runs a test's own script in the program's script world and waits for its value (an invalid
// value when no answer comes).
inline QVariant evalInPage(QWebEnginePage* page, const QString& script)
{
    return awaitAnswer<QVariant>([&](auto done) {
               page->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
           }).value_or(QVariant());
}

// The text as a JavaScript string literal, so that test data never changes the script around it.
inline QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}
