/*
 * Asks the X server whether some client owns the EWMH compositing-manager selection for screen 0,
 * and answers true when one does; without X11, without a connection or without an atom reply it
 * also answers true.
 */
#include "kit/Desktop.h"

#include <QGuiApplication>

#ifdef TAV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

bool desktopComposites()
{
#ifdef TAV_HAVE_XCB
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        if (!c) return true;
        static const char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(name) - 1, name), nullptr);
        if (!atom) return true;
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
        // A missing owner reply counts as not compositing, unlike the failures before it.
        const bool composites = owner && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
        return composites;
    }
#endif
    return true;
}
