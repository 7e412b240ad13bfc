#include "kit/Opener.h"

#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace {

const char* const kSchemes[] = {"file", "http", "https"};

// What open() asks of the handler it calls through QDesktopServices, which hands its handler
// the address alone: what to tell when the opening fails, and what became of it.
struct Request {
    Opener::Failed failed;
    bool taken = false;
    bool started = false;
};
Request* g_request = nullptr;

} // namespace

Opener::Opener(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
{
    // A helper that fails while the program ends is not told of: there is no one left to read
    // it.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_quitting = true;
            for (const Watch& w : std::as_const(m_watches))
                m_scheduler.cancel(w.timer);
            m_watches.clear();
        });
}

Opener::~Opener()
{
    for (const Watch& w : std::as_const(m_watches))
        m_scheduler.cancel(w.timer);
    if (m_handlesDesktopOpens)
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void Opener::takeDesktopOpens()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openHanded");
    m_handlesDesktopOpens = true;
}

bool Opener::open(const QString& path, Failed failed)
{
    return open(QUrl::fromLocalFile(path), std::move(failed));
}

bool Opener::open(const QUrl& url, Failed failed)
{
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
    m_opened.append(shown);
    if (m_sink) return m_sink(shown);
    // Through QDesktopServices, whose handler in the program is the application's Opener.
    Request request{std::move(failed)};
    Request* const outer = std::exchange(g_request, &request);
    const bool handed = QDesktopServices::openUrl(url);
    g_request = outer;
    // An Opener's handler answers whether the desktop's opener started; a test's handler, or
    // Qt's own way (when no handler took QDesktopServices's opens), says only that it was handed
    // on.
    return request.taken ? request.started : handed;
}

void Opener::openHanded(const QUrl& url)
{
    Failed failed;
    Request* const request = std::exchange(g_request, nullptr);
    if (request) {
        request->taken = true;
        failed = std::move(request->failed);
    }
    const bool started = launch(url, std::move(failed));
    if (request) request->started = started;
    g_request = request;
}

bool Opener::launch(const QUrl& url, Failed failed)
{
    const QString helper = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Inside a handler QDesktopServices goes to Qt's own ways, which answer at once.
    if (helper.isEmpty()) return QDesktopServices::openUrl(url);
    // Not a child of this object: a helper that became the application it opened lives on
    // when the program ends.
    auto* process = new QProcess;
    process->setProgram(helper);
    process->setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) process->deleteLater();
    });
    ++m_running;
    connect(process, &QObject::destroyed, this, [this] { --m_running; });
    watch(process, std::move(failed));
    process->start();
    return true;
}

void Opener::watch(QProcess* helper, Failed failed)
{
    if (!failed || m_quitting) return;
    const quint64 id = ++m_lastWatch;
    const QPointer<Opener> self(this);
    // A helper still running by then opened what it was given, and is waited for no more.
    const quint64 timer = m_scheduler.after(patience, [self, id] {
        if (self) self->m_watches.remove(id);
    });
    m_watches.insert(id, Watch{std::move(failed), timer});
    connect(helper, &QProcess::finished, this, [this, id](int code, QProcess::ExitStatus status) {
        settle(id, status != QProcess::NormalExit || code != 0);
    });
    connect(helper, &QProcess::errorOccurred, this, [this, id](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) settle(id, true);
    });
}

void Opener::settle(quint64 id, bool failedToOpen)
{
    const auto it = m_watches.find(id);
    if (it == m_watches.end()) return;
    Watch watch = std::move(*it);
    m_watches.erase(it);
    m_scheduler.cancel(watch.timer);
    if (!failedToOpen || m_quitting) return;
    // Told on a turn of its own, whatever turn the helper's end was learned in.
    QMetaObject::invokeMethod(
        this,
        [this, failed = std::move(watch.failed)] {
            if (!m_quitting) failed();
        },
        Qt::QueuedConnection);
}

void Opener::catchOpens(std::function<bool(const QString&)> sink)
{
    m_sink = std::move(sink);
}
