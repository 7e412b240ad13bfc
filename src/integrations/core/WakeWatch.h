#pragma once

#include <QObject>

// Tells when the computer woke from sleep: logind's PrepareForSleep(false) on the system bus.
// Without a system bus (a container, a session without logind) it never says anything.
class WakeWatch : public QObject {
    Q_OBJECT
public:
    explicit WakeWatch(QObject* parent = nullptr);

signals:
    void woke();

private slots:
    void prepareForSleep(bool sleeping);
};
