#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

// Runs `ask`, which shows a pop-up menu (at once or on a later turn of the event loop), hands
// the shown menu to `look` and closes it without choosing anything. False when no menu showed.
inline bool whileMenuShows(const std::function<void()>& ask,
                           const std::function<void(QMenu&)>& look)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        seen = true;
        poll.stop();
        look(*menu);
        menu->close();
    });
    poll.start();
    ask();
    QTest::qWaitFor([&] { return seen && !QApplication::activePopupWidget(); }, 3000);
    return seen;
}

// How many pixels of the image's rectangle `r` are near `colour` (each channel within 40).
inline int pixelsNear(const QImage& image, const QRect& r, const QColor& colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

// The menu drawn as it shows, at one pixel per point.
inline QImage menuImage(QMenu& menu)
{
    return menu.grab().toImage().scaled(menu.size()).convertToFormat(QImage::Format_ARGB32);
}
