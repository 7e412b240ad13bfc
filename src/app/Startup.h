#pragma once

#include "platform/Threads.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;

// What the entry point settles before the application object exists.
namespace Startup {

// The reverse-DNS id of the program: its desktop entry, icon and autostart file.
inline const QString appId = QStringLiteral("org.tavrine.Tavrine");

// The platform plugin to force, or none. A Wayland session gets the X11 one (through XWayland),
// where a borderless panel can be placed at the top of the screen; only when the user chose
// no platform and an X display is at hand.
std::optional<QByteArray> forcedPlatform(bool platformChosen, const QString& sessionType,
                                         bool displayAvailable);
// Applies forcedPlatform() to this process's environment.
void choosePlatform();

// The desktop's font configuration (some eighty small files and the font caches) read on a thread
// of its own, while the application connects to the display; finish() waits for it, before the
// first font is loaded. Without fontconfig at build time it does nothing.
class FontConfigurationReading {
public:
    FontConfigurationReading();
    ~FontConfigurationReading();
    FontConfigurationReading(const FontConfigurationReading&) = delete;
    FontConfigurationReading& operator=(const FontConfigurationReading&) = delete;
    void finish();

private:
    tav::Threads::Job m_reading;
};

// The data folder the store takes: TAVRINE_DATA_DIR, else the program's own folder, or the
// former product's while its data has not been taken over.
QString dataFolder();
// The folder whose data this run works on, as one path: TAVRINE_DATA_DIR made absolute (with
// its links resolved when it exists), else the data folder the store takes (the program's own,
// or the former product's while its data has not been taken over).
QString dataFolderIdentity();

// One running program per data folder: a lock file inside the folder, held with flock(2) for
// as long as the program runs. Every path to the folder (a link, a bind mount, another runtime
// folder in the environment) reaches the same file; the lock goes with the program however it
// ends, so a kill leaves no stale lock. The file itself stays.
class SingleInstance {
public:
    explicit SingleInstance(const QString& dataFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // Makes the data folder when it is missing and takes the lock. False when another running
    // program holds it, or when the lock file cannot be made (error() then says why).
    bool acquire();
    const QString& lockPath() const { return m_path; }
    // Why the lock could not be taken, when the reason was not another program.
    const QString& error() const { return m_error; }
    static QString lockPathFor(const QString& dataFolder);

private:
    QString m_folder;
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

// Catches SIGTERM, SIGINT and SIGHUP from now on: each is written into a pipe, which
// QuitOnSignals reads once the event loop runs. Call first thing, so that no signal of the
// start-up ends the program without its final save.
bool catchSignals();

// Turns the caught signals into an orderly quit of the event loop (so the final save runs).
// Catches them itself when catchSignals() was not called.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Startup
