/*
 * Subscribes to logind's PrepareForSleep signal on the system bus and turns its "false" case, the
 * return from sleep, into the woke() signal.
 */
#include "integrations/core/WakeWatch.h"

#include <QDBusConnection>

WakeWatch::WakeWatch(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a system bus no subscription is made, so woke() is never emitted.
    if (!bus.isConnected()) return;
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(prepareForSleep(bool)));
}

void WakeWatch::prepareForSleep(bool sleeping)
{
    if (!sleeping) emit woke();
}
