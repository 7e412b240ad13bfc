#include "app/Startup.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace Startup {

std::optional<QByteArray> forcedPlatform(bool platformChosen, const QString& sessionType,
                                         bool displayAvailable)
{
    if (platformChosen || !displayAvailable) return std::nullopt;
    if (sessionType.compare(QStringLiteral("wayland"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return QByteArray("xcb");
}

void choosePlatform()
{
    const auto platform = forcedPlatform(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"),
                                         qEnvironmentVariable("XDG_SESSION_TYPE"),
                                         !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (platform) qputenv("QT_QPA_PLATFORM", *platform);
}

QString dataFolderIdentity()
{
    const auto over = Paths::dataDirOverride();
    const QString folder = over ? Paths::dataFolder() : Paths::defaultDataFolder();
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

namespace {
// The lock of this program, removed also when it ends at once (std::quick_exit), as the
// diagnostic modes end.
QByteArray g_heldLock;
void removeHeldLock()
{
    if (!g_heldLock.isEmpty()) ::unlink(g_heldLock.constData());
}
} // namespace

QString SingleInstance::lockPathFor(const QString& dataFolder)
{
    // The user's runtime folder; without one the temporary folder, with the user's id in the
    // name.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool usable = !runtime.isEmpty() && QFileInfo(runtime).isDir();
    const QString dir = usable ? runtime : QDir::tempPath();
    const QByteArray hash =
        QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString user = usable ? QString() : QString::number(::getuid()) + QLatin1Char('-');
    return dir + QStringLiteral("/tavrine-") + user + QString::fromLatin1(hash.left(24)) +
           QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString& dataFolder)
    : m_path(lockPathFor(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_lock && m_lock->isLocked() && g_heldLock == QFile::encodeName(m_path)) g_heldLock.clear();
}

bool SingleInstance::acquire()
{
    if (m_lock && m_lock->isLocked()) return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a lock whose program is gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) return false;
    static const bool registered = std::at_quick_exit(removeHeldLock) == 0;
    Q_UNUSED(registered);
    g_heldLock = QFile::encodeName(m_path);
    return true;
}

namespace {
int g_pipe[2] = {-1, -1};

void onSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}
} // namespace

bool catchSignals()
{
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
        while (::read(g_pipe[0], &byte, 1) == 1) {
            emit received(int(byte));
            QCoreApplication::quit();
        }
    });
}

QuitOnSignals::~QuitOnSignals()
{
    if (m_notifier) setHandler(SIG_DFL);
}

} // namespace Startup
