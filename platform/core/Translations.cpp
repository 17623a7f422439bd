#include "platform/core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

bool installSpanishTranslations()
{
    // One for the whole run, owned by the application.
    auto* qtSpanish = new QTranslator(QCoreApplication::instance());
    if (!qtSpanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtSpanish;
        return false;
    }
    return QCoreApplication::installTranslator(qtSpanish);
}

} // namespace velmora
