// velmora-menu-icons: edits the icons of a form's menu control in its property store file.
#include "menus/MenuIconsEditor.h"
#include "platform/core/Resources.h"
#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString kControl = QStringLiteral("ctxHookMenu1");

// The user's own copy of the composer's store, made from the one built in the first time, so
// that the editor works wherever it is installed and the composer shows the change at its next
// start.
QString userStore()
{
    const QString path = velmora::userPropertyStorePath(kControl);
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile copy(path);
    if (copy.open(QIODevice::WriteOnly))
        copy.write(velmora::embeddedPropertyStore(kControl));
    return path;
}

// Said where the user looks, and where a script does.
void fail(const QString& text)
{
    std::fprintf(stderr, "velmora-menu-icons: %s\n", qPrintable(text));
    velmora::messageBox(nullptr, text, velmora::kMbOk | velmora::kMbIconCritical);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-menu-icons"));
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() > 1 || arguments.value(0).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: velmora-menu-icons [file.props]\n"
                             "  default: your own copy of the composer's menu control, %s\n",
                     qPrintable(QDir::toNativeSeparators(velmora::userPropertyStorePath(kControl))));
        return 2;
    }
    const QString path = arguments.isEmpty() ? userStore() : arguments.first();
    velmora::MenuIconsEditor editor(velmora::formMenusResource(QStringLiteral("Form1")));
    if (!editor.open(path)) {
        fail(QStringLiteral("The file could not be read: ") + QDir::toNativeSeparators(path));
        return 1;
    }
    editor.show();
    return app.exec();
}
