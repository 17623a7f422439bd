// velmora-menu-icons: edits the icons of a form's menu control in its property store file.
#include "menus/MenuIconsEditor.h"
#include "platform/core/Resources.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

// Exits with 2 on wrong usage, 1 when the store cannot be read, and otherwise with the event
// loop's result.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-menu-icons"));
    // Read from Qt, not argv, so options QApplication took for itself are already gone; mid(1)
    // drops the program name.
    const QStringList arguments = QApplication::arguments().mid(1);
    // value(0) is an empty string when there are no arguments, so the dash test needs no guard of
    // its own.
    if (arguments.size() > 1 || arguments.value(0).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: velmora-menu-icons [file.props]\n"
                             "  default: the composer's menu control in the source tree\n");
        return 2;
    }
    const QString path = arguments.isEmpty() ? QStringLiteral(VELMORA_DEFAULT_MENU_STORE) : arguments.first();
    velmora::MenuIconsEditor editor(velmora::formMenusResource(QStringLiteral("Form1")));
    if (!editor.open(path)) {
        std::fprintf(stderr, "velmora-menu-icons: cannot read %s\n", qPrintable(path));
        return 1;
    }
    editor.show();
    return app.exec();
}
