#include "notch/DirectPaint.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#ifdef TAV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <cstring>

namespace {

DirectPaint::Screen& screenOverride()
{
    static DirectPaint::Screen screen;
    return screen;
}

#ifdef TAV_HAVE_XCB
// The depth of a window's pixels when they are laid out as a 32-bit image of this machine's
// byte order (8 bits of red, green and blue, and of alpha at depth 32); 0 when they are not.
int x11ImageDepth(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST
                                                                     : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup->image_byte_order != order) return 0;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes) return 0;
    const xcb_visualid_t visual = attributes->visual;
    free(attributes);
    int depth = 0;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem && !depth; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !depth;
             xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual) {
                    const bool plain = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                       v.data->red_mask == 0xff0000 &&
                                       v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
                    depth =
                        plain && (d.data->depth == 24 || d.data->depth == 32) ? d.data->depth : -1;
                    break;
                }
    if (depth <= 0) return 0;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel == 32 ? depth : 0;
    return 0;
}
#endif

// The window's buffer as an image, when it is one.
QImage* bufferImage(QBackingStore* store)
{
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

// Copies a frame sent past the window's buffer into it as well, so that the buffer shows what
// the screen shows when the window is drawn from it again (uncovered, say).
void copyIntoBuffer(QBackingStore* store, const QRect& at, const QImage& frame)
{
    QImage* image = bufferImage(store);
    if (!image || image->format() != frame.format()) return;
    const qreal ratio = image->devicePixelRatio();
    const QRect target(QPointF(QPointF(at.topLeft()) * ratio).toPoint(), frame.size());
    if (!image->rect().contains(target)) return;
    const qsizetype bytes = qsizetype(frame.width()) * (frame.depth() / 8);
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(image->scanLine(target.y() + y) + target.x() * (image->depth() / 8),
                    frame.constScanLine(y), size_t(bytes));
}

} // namespace

DirectPaint::DirectPaint(QWidget& owner)
    : m_owner(owner)
{
}

void DirectPaint::setScreen(Screen screen)
{
    screenOverride() = std::move(screen);
}

bool DirectPaint::keepBeneath(QPainter& p, const QRegion& painted)
{
    const QRect own = m_owner.rect();
    QImage under;
    // Only the window's buffer holds what the screen shows, and only all of it will do.
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    QImage* image = bufferImage(m_owner.window()->backingStore());
    if (device && device == image && painted.intersected(own) == QRegion(own)) {
        const QRect at = p.deviceTransform().mapRect(QRectF(own)).toAlignedRect();
        const double ratio = image->devicePixelRatio();
        if (image->rect().contains(at) && at.size() == (QSizeF(own.size()) * ratio).toSize()) {
            under = image->copy(at);
            under.setDevicePixelRatio(ratio);
        }
    }
    const bool changed = under.isNull() || under != m_under;
    m_under = under;
    return changed;
}

bool DirectPaint::put(const QImage& frame)
{
    QWidget* top = m_owner.window();
    QBackingStore* store = top ? top->backingStore() : nullptr;
    QWindow* handle = top ? top->windowHandle() : nullptr;
    if (!store || !handle || !m_owner.isVisible() || coveredAbove()) return false;
    const QRect at(m_owner.mapTo(top, QPoint(0, 0)), m_owner.size());
    if (putOnScreen(handle, at, frame)) {
        copyIntoBuffer(store, at, frame);
        return true;
    }
    // Elsewhere through the window's buffer.
    store->beginPaint(at);
    QPaintDevice* device = store->paintDevice();
    if (!device) {
        store->endPaint();
        return false;
    }
    QPainter p(device);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(at), frame, QRectF(frame.rect()));
    p.end();
    store->endPaint();
    store->flush(at, handle);
    return true;
}

bool DirectPaint::putOnScreen(QWindow* window, const QRect& at, const QImage& frame)
{
    if (const Screen& screen = screenOverride()) return screen(window, at, frame);
#ifdef TAV_HAVE_XCB
    // On X11 the frame goes to the window in one request that wants no answer. The window's
    // buffer would cost a round trip to the server first: its pixels are shared with the
    // server, which may still be reading the last ones sent.
    const xcb_window_t id = xcb_window_t(window->winId());
    if (id != m_xWindow || !m_xConnection) {
        static const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
        auto* x11 = onX11 ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_xConnection = x11 ? x11->connection() : nullptr;
        if (!m_xConnection) return false;
        m_xWindow = id;
        m_xDepth = x11ImageDepth(static_cast<xcb_connection_t*>(m_xConnection), id);
    }
    auto* c = static_cast<xcb_connection_t*>(m_xConnection);
    const qreal ratio = window->devicePixelRatio();
    const QPointF origin = QPointF(at.topLeft()) * ratio;
    const QPoint corner = origin.toPoint();
    const bool fits = m_xDepth != 0 && frame.depth() == 32 &&
                      (m_xDepth == 32) == frame.hasAlphaChannel() &&
                      frame.bytesPerLine() == frame.width() * 4 && QPointF(corner) == origin &&
                      frame.size() == (QSizeF(at.size()) * ratio).toSize();
    if (!fits) return false;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, id, 0, nullptr);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, gc, uint16_t(frame.width()),
                  uint16_t(frame.height()), int16_t(corner.x()), int16_t(corner.y()), 0,
                  uint8_t(m_xDepth), uint32_t(frame.sizeInBytes()), frame.constBits());
    xcb_free_gc(c, gc);
    xcb_flush(c);
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(at);
    Q_UNUSED(frame);
    return false;
#endif
}

bool DirectPaint::coveredAbove() const
{
    // A widget stacked over the owner (a glow over the whole notch) would be painted over.
    const QWidget* w = &m_owner;
    for (const QWidget* parent = w->parentWidget(); parent && !w->isWindow();
         w = parent, parent = parent->parentWidget()) {
        const QRect own(m_owner.mapTo(parent, QPoint(0, 0)), m_owner.size());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size();
             ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings.at(i));
            if (above && above->isVisible() && !above->isWindow() &&
                above->geometry().intersects(own))
                return true;
        }
    }
    return false;
}
