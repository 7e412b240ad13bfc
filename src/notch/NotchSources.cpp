/*
 * Feeds the notch panel its screens and pointer state from the running Qt application.
 * QtScreenSource folds Qt's screen-added, screen-removed and primary-changed signals, and each
 * screen's geometry signals, into one changed() signal. It builds plain geometry values afresh on
 * each screens() call. QtPointerSource reads the position from QCursor; for buttons it asks the X
 * server when built with XCB and running on X11, and Qt otherwise.
 */
#include "notch/NotchSources.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#ifdef TAV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

QtScreenSource::QtScreenSource(QObject* parent)
    : ScreenSource(parent)
{
    // Screens come and go between event loop turns; readers take a fresh list each time.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        // A screen added later gets its geometry signals connected here; screens present at start
        // are wired by the loop below.
        watch(s);
        emit changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenSource::changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenSource::changed);
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
}

void QtScreenSource::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenSource::changed);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenSource::changed);
}

QList<NotchGeometry::Screen> QtScreenSource::screens() const
{
    QList<NotchGeometry::Screen> out;
    const auto list = QGuiApplication::screens();
    out.reserve(list.size());
    for (const QScreen* s : list) {
        NotchGeometry::Screen info;
        info.frame = QRectF(s->geometry());
        info.visible = QRectF(s->availableGeometry());
        out.append(info);
    }
    return out;
}

std::optional<int> QtScreenSource::primary() const
{
    const QScreen* p = QGuiApplication::primaryScreen();
    if (!p) return std::nullopt;
    // The index is taken from the same QGuiApplication::screens() order that screens() copies, so
    // the two agree as long as no screen changes between the calls.
    const int i = int(QGuiApplication::screens().indexOf(const_cast<QScreen*>(p)));
    return i >= 0 ? std::optional<int>(i) : std::nullopt;
}

QPointF QtPointerSource::position() const
{
    return QPointF(QCursor::pos());
}

Qt::MouseButtons QtPointerSource::buttons() const
{
#ifdef TAV_HAVE_XCB
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        if (c) {
            // Queries the pointer against the first root screen of the connection; the reply's
            // mask reports held buttons wherever the pointer is.
            const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            if (root) {
                xcb_query_pointer_reply_t* reply =
                    xcb_query_pointer_reply(c, xcb_query_pointer(c, root->root), nullptr);
                if (reply) {
                    Qt::MouseButtons b;
                    if (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1) b |= Qt::LeftButton;
                    if (reply->mask & XCB_KEY_BUT_MASK_BUTTON_2) b |= Qt::MiddleButton;
                    if (reply->mask & XCB_KEY_BUT_MASK_BUTTON_3) b |= Qt::RightButton;
                    // xcb allocates the reply with malloc, and the caller must free it.
                    std::free(reply);
                    return b;
                }
            }
        }
    }
#endif
    // Reached without XCB, without an X11 connection, or when the query returns nothing: only the
    // buttons Qt itself saw pressed.
    return QGuiApplication::mouseButtons();
}
