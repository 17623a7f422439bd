#include "platform/mail/PreparedSend.h"

#include "platform/mail/MailError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace velmora::mail {

namespace {

// The module beside the program (as installed, and as built), else where the build put it (for
// the tests and benchmarks, which run from folders of their own).
QString modulePath()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/" VELMORA_MAIL_MODULE_NAME);
    return QFileInfo::exists(beside) ? beside : QStringLiteral(VELMORA_MAIL_MODULE_BUILT);
}

PrepareSendEntry loadedEntry()
{
    // Loaded once and kept for the rest of the run.
    static const PrepareSendEntry entry = [] {
        static QLibrary module(modulePath());
        return reinterpret_cast<PrepareSendEntry>(module.resolve(kPrepareSendEntry));
    }();
    return entry;
}

} // namespace

std::unique_ptr<PreparedSend> prepareSend(const ComposedMessage& composed, const Configuration& configuration,
                                          const QString& from)
{
    const PrepareSendEntry entry = loadedEntry();
    if (!entry)
        throw MailError(QStringLiteral("No se pudo cargar la parte del programa que envía el correo («%1»).")
                            .arg(modulePath()));
    return std::unique_ptr<PreparedSend>(entry(composed, configuration, from));
}

} // namespace velmora::mail
