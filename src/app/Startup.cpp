/*
 * Start-up helpers run around the application object: forcing the X11 platform in a Wayland
 * session, reading fontconfig on a thread, resolving the data folder, holding a single-instance
 * flock on it, and turning SIGTERM, SIGINT and SIGHUP into an event-loop quit. The signal handler
 * and QuitOnSignals share one non-blocking pipe, g_pipe: the handler writes the signal number as a
 * byte and a socket notifier reads it. catchSignals() can run before the application exists;
 * QuitOnSignals reuses the pipe it made and installs it itself otherwise.
 */
#include "app/Startup.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "store/LegacyMigration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#ifdef TAV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace Startup {

std::optional<QByteArray> forcedPlatform(bool platformChosen, const QString& sessionType,
                                         bool displayAvailable)
{
    // For example, no platform chosen, session "Wayland" in any letter case and a display present
    // gives "xcb"; a session "x11" gives none.
    if (platformChosen || !displayAvailable) return std::nullopt;
    if (sessionType.compare(QStringLiteral("wayland"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return QByteArray("xcb");
}

void choosePlatform()
{
    // DISPLAY set but empty counts as no display.
    const auto platform = forcedPlatform(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"),
                                         qEnvironmentVariable("XDG_SESSION_TYPE"),
                                         !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (platform) qputenv("QT_QPA_PLATFORM", *platform);
}

FontConfigurationReading::FontConfigurationReading()
{
#ifdef TAV_HAVE_FONTCONFIG
    // FcInit's result is discarded; only its side effect of loading the configuration matters, and
    // finish() joins the job.
    m_reading = tav::Threads::start([] { FcInit(); });
#endif
}

FontConfigurationReading::~FontConfigurationReading()
{
    // Waiting again here means the reading thread never outlives this object, even when finish()
    // was not called.
    finish();
}

void FontConfigurationReading::finish()
{
    m_reading.wait();
}

QString dataFolder()
{
    return tav::Paths::dataDirOverride() ? tav::Paths::dataFolder() : LegacyMigration::dataFolder();
}

QString dataFolderIdentity()
{
    // canonicalFilePath() is empty when the folder does not exist yet; the cleaned absolute path
    // then stands in, so "data/../x" and "x" still give one identity.
    const QFileInfo info(dataFolder());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString SingleInstance::lockPathFor(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("tavrine.lock"));
}

SingleInstance::SingleInstance(const QString& dataFolder)
    : m_folder(dataFolder)
    , m_path(lockPathFor(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0) ::close(m_fd);
}

bool SingleInstance::acquire()
{
    // Already holding the lock: true again without reopening the file.
    if (m_fd >= 0) return true;
    m_error.clear();
    if (!tav::Files::makePrivateFolder(m_folder, &m_error)) {
        m_error = m_folder + QStringLiteral(": ") + m_error;
        return false;
    }
    // Closed on exec, so that a program started from here does not hold the lock on.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    int result;
    // LOCK_NB means the call never waits for the other holder; only an interrupting signal is
    // retried.
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // EWOULDBLOCK is another process holding the lock: m_error stays empty, which main() reads
        // as "already running".
        if (errno != EWOULDBLOCK)
            m_error = m_path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    // The descriptor stays open for the object's life; closing it in the destructor, or the
    // process ending, releases the flock.
    m_fd = fd;
    return true;
}

namespace {
// Read end [0], write end [1]; both -1 until catchSignals() creates the pipe.
int g_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    // write() is async-signal-safe; the pipe is non-blocking, so a full pipe drops the byte
    // instead of stalling the handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by these signals restart rather than fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}
} // namespace

bool catchSignals()
{
    // The pipe is made once; later calls only reinstall the handler. When pipe2 fails no handler
    // is installed and both ends stay -1.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    setHandler(onSignal);
    return true;
}

QuitOnSignals::QuitOnSignals(QObject* parent)
    : QObject(parent)
{
    if (!catchSignals()) return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Drains every pending byte until read fails on the empty non-blocking pipe; each byte
        // emits received() and asks the loop to quit.
        while (::read(g_pipe[0], &byte, 1) == 1) {
            emit received(int(byte));
            QCoreApplication::quit();
        }
    });
}

QuitOnSignals::~QuitOnSignals()
{
    // Default dispositions come back only when this object installed the notifier; the pipe itself
    // stays open.
    if (m_notifier) setHandler(SIG_DFL);
}

} // namespace Startup
