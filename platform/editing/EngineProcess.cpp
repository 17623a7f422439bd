/*
 * Makes three process-wide settings that Qt WebEngine takes into account only when they are in
 * place before the QApplication exists.
 */
#include "platform/editing/EngineProcess.h"

#include "platform/editing/ResourceSchemeHandler.h"

#include <QCoreApplication>
#include <unistd.h>

namespace velmora {

void prepareEngineProcess()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ResourceSchemeHandler::registerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace velmora
