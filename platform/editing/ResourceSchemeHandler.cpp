#include "platform/editing/ResourceSchemeHandler.h"

#include "platform/core/Resources.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace velmora {

ResourceSchemeHandler::ResourceSchemeHandler(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

QByteArray ResourceSchemeHandler::schemeName()
{
    return QByteArrayLiteral("res");
}

void ResourceSchemeHandler::registerScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(schemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // A local scheme, allowed to show local files: pictures in the body are file URLs.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl ResourceSchemeHandler::resourceUrl(const QString& name)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(schemeName()));
    url.setAuthority(QStringLiteral("")); // "res://" + a path that starts with "/"
    url.setPath(QCoreApplication::applicationFilePath() + QLatin1Char('/') + name);
    return url;
}

void ResourceSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString path = job->requestUrl().path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || path.left(slash) != QCoreApplication::applicationFilePath()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray page = htmlResource(path.mid(slash + 1));
    if (page.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The stored template ends with the zero byte of a C string; it is not part of the page.
    while (page.endsWith('\0'))
        page.chop(1);
    auto* body = new QBuffer(job);
    body->setData(page);
    job->reply(QByteArrayLiteral("text/html"), body);
}

} // namespace velmora
