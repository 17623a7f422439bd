#include "platform/editing/ResourceSchemeHandler.h"

#include "platform/core/Resources.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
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

namespace {
// A bare path in the page ("/home/ana/fondo.png", as the background picture is written) is read
// by the engine against the page's own address and comes back here with the first folder of the
// executable's path in front of it. The file it names is shown from there.
QString localFileOf(const QString& requestedPath)
{
    const QString executable = QCoreApplication::applicationFilePath();
    const qsizetype firstFolderEnd = executable.indexOf(QLatin1Char('/'), 1);
    if (firstFolderEnd <= 0 || !requestedPath.startsWith(executable.left(firstFolderEnd + 1)))
        return QString();
    const QString path = requestedPath.mid(firstFolderEnd);
    return QFileInfo(path).isFile() ? path : QString();
}
} // namespace

void ResourceSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString path = job->requestUrl().path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0 || path.left(slash) != QCoreApplication::applicationFilePath()) {
        const QString file = localFileOf(path);
        if (file.isEmpty())
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        else
            job->redirect(QUrl::fromLocalFile(file));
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
