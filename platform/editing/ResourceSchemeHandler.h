#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace velmora {

// Serves the program's embedded pages under "res:": "res://" + the executable's full path + "/" +
// the resource name. Only the running executable's own resources are served.
class ResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit ResourceSchemeHandler(QObject* parent = nullptr);

    // Must run before the first web engine object exists (ideally before QApplication);
    // later calls do nothing.
    static void registerScheme();

    static QByteArray schemeName();
    // The address of one of this executable's resources.
    static QUrl resourceUrl(const QString& name);

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace velmora
