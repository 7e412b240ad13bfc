#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QProcess;
class Scheduler;

// Opens a file, a folder or an address with the desktop's application for it (a written PDF in
// the reader, the calendars' folder in the file manager, the sign-in page in the browser), and
// learns whether it could. The application makes one and hands it to whatever opens.
//
// The desktop's opener is xdg-open, run as a process of its own. Having started it says little:
// xdg-open without a browser or a file manager to hand the address to ends at once with a failure
// (xdg-utils exits with 3 or 4), and one that found an application may stay as that application
// in the foreground for as long as it runs. So its exit status within `patience` seconds is its
// answer, and a helper still running then has opened what it was given. Without xdg-open, Qt's
// own ways are tried, which answer at once.
//
// Everything goes through QDesktopServices, whose handler of file, http and https addresses the
// application's Opener becomes (takeDesktopOpens()): so the addresses other views open there go
// the same way, and a handler a test sets for a scheme catches that scheme's opens, these
// included. Without a handler Qt opens the way it does and says only whether it started. Tests
// may also catch the calls here (catchOpens).
class Opener : public QObject {
    Q_OBJECT
public:
    // Told when what was handed to the desktop's opener could not be opened after all.
    using Failed = std::function<void()>;

    // How long the opener's helper has to say it could not open something.
    static constexpr double patience = 5;

    // The scheduler gives the helper its time.
    explicit Opener(Scheduler& scheduler, QObject* parent = nullptr);
    ~Opener() override;

    // Opens `path` (a file or a folder) or `url`. False when there is nothing to open it with.
    // Otherwise the desktop's opener runs, and when it ends with a failure within `patience`,
    // `failed` runs once, on a later turn of the event loop: never inside this call, never once
    // the application is quitting, and never after this object is gone.
    bool open(const QString& path, Failed failed = {});
    bool open(const QUrl& url, Failed failed = {});

    // Makes this object the handler of QDesktopServices for file, http and https addresses, until
    // it is gone.
    void takeDesktopOpens();

    // ---- Tests.
    // Opening goes to `sink` instead of the desktop; its answer is open()'s, and `failed` is not
    // called. An empty sink opens through the desktop again.
    void catchOpens(std::function<bool(const QString& path)> sink);
    // The paths (or addresses, of what is not a local file) asked to be opened, in order.
    const QStringList& opened() const { return m_opened; }
    // The helpers started whose answer is still awaited.
    int awaited() const { return int(m_watches.size()); }
    // The helpers started that have not ended yet (awaited or not).
    int running() const { return m_running; }

private slots:
    // QDesktopServices's handler.
    void openHanded(const QUrl& url);

private:
    struct Watch {
        Failed failed;
        quint64 timer = 0;
    };
    // Starts the desktop's opener on `url`; false when there is none.
    bool launch(const QUrl& url, Failed failed);
    void watch(QProcess* helper, Failed failed);
    // The helper of a watch ended: with a failure, its `failed` is told.
    void settle(quint64 id, bool failedToOpen);

    Scheduler& m_scheduler;
    std::function<bool(const QString&)> m_sink;
    QStringList m_opened;
    QHash<quint64, Watch> m_watches;
    quint64 m_lastWatch = 0;
    int m_running = 0;
    bool m_handlesDesktopOpens = false;
    bool m_quitting = false;
};
