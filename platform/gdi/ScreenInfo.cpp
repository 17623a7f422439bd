/*
 * Answers questions about the primary screen and the windowing platform from the running
 * QGuiApplication. Nothing is cached here: each call asks again, and the screen queries fall back
 * to fixed values when there is no primary screen.
 */
#include "platform/gdi/ScreenInfo.h"

#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <QScreen>
#include <xcb/xcb.h>

namespace velmora::gdi {

// An inch is 1440 twips, so 15 twips per pixel give 96.
int logicalDpi()
{
    // Follows the twips conversion, so that a resolution pinned for tests holds here too.
    return roundHalfEven(1440.0 / twipsPerPixel());
}

int screenDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

QRect screenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

bool screenCanBeSampled()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
}

bool compositorDrawsShadows()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    if (platform != QLatin1String("xcb"))
        return true;
    // Null when the application has no X11 interface, which then counts as no compositor.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(0);
    // The 1 asks for the atom only if it already exists: a name that no client has registered
    // comes back as XCB_ATOM_NONE, and no selection needs looking up.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) {
        if (xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr)) {
            owned = owner->owner != XCB_NONE;
            // xcb replies are allocated with malloc and belong to the caller, so both are released
            // with free.
            free(owner);
        }
    }
    free(atom);
    return owned;
}

} // namespace velmora::gdi
