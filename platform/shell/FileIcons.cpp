#include "platform/shell/FileIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>

namespace velmora {

namespace {

// Platforms without a desktop (offscreen, bare X servers) name no icon theme; the freedesktop
// folders still hold the installed themes, so take the first usual one found there.
void ensureIconTheme()
{
    if (!QIcon::themeName().isEmpty())
        return;
    QStringList paths = QIcon::themeSearchPaths();
    paths << QDir::homePath() + QStringLiteral("/.icons");
    paths << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory);
    paths.removeDuplicates();
    QIcon::setThemeSearchPaths(paths);
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("hicolor")}) {
        for (const QString& folder : paths) {
            if (QFileInfo::exists(folder + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

QIcon themeIconFor(const QMimeType& type)
{
    QStringList names{type.iconName(), type.genericIconName()};
    const QMimeDatabase db;
    for (const QString& parent : type.allAncestors()) {
        const QMimeType ancestor = db.mimeTypeForName(parent);
        names << ancestor.iconName() << ancestor.genericIconName();
    }
    names << QStringLiteral("application-x-generic") << QStringLiteral("text-x-generic");
    for (const QString& name : names) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

QImage fileTypeIcon(const QString& path, int size)
{
    ensureIconTheme();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // A theme may only have a smaller picture: it is drawn centred.
    QPainter painter(&picture);
    themeIconFor(type).paint(&painter, QRect(0, 0, size, size));
    return picture;
}

} // namespace velmora
