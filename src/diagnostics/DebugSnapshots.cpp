#include "diagnostics/DebugSnapshots.h"

#include "diagnostics/Modes.h"
#include "diagnostics/StepQueue.h"
#include "kit/Theme.h"
#include "platform/Paths.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DebugSnapshots {

namespace {

int g_failures = 0;

// The folder a variable's path names, made absolute and with its links resolved where it
// exists, for comparing two folders.
QString comparable(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Whether two paths reach one folder: the same canonical path, or, where both exist, the same
// device and inode (a bind mount of a folder is another path to the same one).
bool sameFolder(const QString& a, const QString& b)
{
    if (comparable(a) == comparable(b)) return true;
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Whether two paths reach one file: the same canonical path (a link to it), the same device
// and inode (a hard link, a bind mount), or a link that would make the file where there is none
// yet.
bool sameFile(const QString& a, const QString& b)
{
    if (sameFolder(a, b)) return true;
    const QFileInfo link(a);
    return link.isSymLink() && comparable(link.symLinkTarget()) == comparable(b);
}

// The user's own files that a diagnostic mode would rewrite through a file of its folder: the
// data and settings of the program and of the former product.
QStringList usersFiles()
{
    return {tav::Paths::defaultDataFolder() + QStringLiteral("/data.json"),
            tav::Paths::appSupport() + QStringLiteral("/Mivra/data.json"),
            tav::Paths::domainSettingsFile(QStringLiteral("Tavrine")),
            tav::Paths::domainSettingsFile(QStringLiteral("Mivra"))};
}

StepQueue& steps()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    static StepQueue queue([] { return clock.nsecsElapsed(); });
    return queue;
}

QTimer& stepTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        return t;
    }();
    return *timer;
}

void armStepTimer()
{
    const auto next = steps().nextDeadline();
    if (!next) {
        stepTimer().stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, *next - steps().now());
    // Rounded up, so the timer never fires before the step is due.
    stepTimer().start(int(std::min<qint64>((wait + 999'999) / 1'000'000, 2'000'000'000)));
}

QString number(double v)
{
    if (!std::isfinite(v)) return QString::number(v);
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
    return s;
}

void walk(QWidget* view, QWidget* window)
{
    if (auto* table = qobject_cast<QAbstractItemView*>(view);
        table && !qobject_cast<QHeaderView*>(view)) {
        const int rows = table->model() ? table->model()->rowCount() : 0;
        printLine(QStringLiteral("TABLE rows: ") + QString::number(rows) +
                  QStringLiteral(" frame: ") + sizeText(QSizeF(table->size())));
    } else if (auto* button = qobject_cast<QAbstractButton*>(view);
               button && button->isCheckable() &&
               (qobject_cast<QCheckBox*>(button) || button->inherits("Switch"))) {
        const double maxX = button->mapTo(window, QPointF(button->width(), 0)).x();
        printLine(QStringLiteral("SWITCH ") +
                  (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off")) +
                  QStringLiteral(" maxX: ") + QString::number(qint64(std::trunc(maxX))) +
                  QStringLiteral(" window: ") + QString::number(window->frameGeometry().width()));
    }
    for (QObject* child : view->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) walk(w, window);
}

} // namespace

const QStringList& variables()
{
    static const QStringList names = {
        QStringLiteral("TAVRINE_GCAL_FAKE"),   QStringLiteral("TAVRINE_CALTEST"),
        QStringLiteral("TAVRINE_EXTRASTEST"),  QStringLiteral("TAVRINE_ANIMTEST"),
        QStringLiteral("TAVRINE_MENUBARTEST"), QStringLiteral("TAVRINE_BURSTTEST"),
        QStringLiteral("TAVRINE_DRAGTEST"),    QStringLiteral("TAVRINE_ONBOARDTEST"),
        QStringLiteral("TAVRINE_TICKTEST"),    QStringLiteral("TAVRINE_PAUSETEST"),
        QStringLiteral("TAVRINE_ADDTEST"),     QStringLiteral("TAVRINE_TIMERTEST"),
        QStringLiteral("TAVRINE_SELFTEST"),    QStringLiteral("TAVRINE_SNAPSHOT"),
    };
    return names;
}

std::optional<QString> requestedVariable()
{
    for (const QString& name : variables())
        if (qEnvironmentVariableIsSet(name.toLatin1().constData())) return name;
    return std::nullopt;
}

std::optional<QString> refusal()
{
    const auto folder = tav::Paths::dataDirOverride();
    if (!folder || folder->isEmpty())
        return QStringLiteral("a diagnostic mode changes the data and settings it works on, so it "
                              "runs only with TAVRINE_DATA_DIR naming a folder made for it");
    const QString users[] = {tav::Paths::defaultDataFolder(),
                             tav::Paths::appSupport() + QStringLiteral("/Mivra")};
    for (const QString& user : users)
        if (sameFolder(*folder, user))
            return QStringLiteral("TAVRINE_DATA_DIR names the user's own data folder (") + *folder +
                   QStringLiteral("); a diagnostic mode needs a folder made for it");
    // A folder of its own whose data or settings file is the user's (a link to it) would still
    // have the user's file rewritten.
    for (const QString& name : {QStringLiteral("data.json"), QStringLiteral("settings.json")}) {
        const QString file = QDir(*folder).filePath(name);
        for (const QString& user : usersFiles())
            if (sameFile(file, user))
                return file + QStringLiteral(" is the user's own file ") + user +
                       QStringLiteral(" (a link to it); a diagnostic mode needs a folder made "
                                      "for it");
    }
    return std::nullopt;
}

void runIfRequested(AppDelegate& delegate)
{
    const auto variable = requestedVariable();
    if (!variable) return;
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (const auto why = refusal()) {
        std::fprintf(stderr, "Tavrine: %s\n", why->toUtf8().constData());
        exitNow(2);
    }
    // Lines appear as they are printed, also when the output is a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString value = qEnvironmentVariable(variable->toLatin1().constData());
    const QString& v = *variable;
    if (v == QStringLiteral("TAVRINE_GCAL_FAKE"))
        runGoogleCalendarTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_CALTEST"))
        runCalendarTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_EXTRASTEST"))
        runExtrasTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_ANIMTEST"))
        runAnimationTest(delegate);
    else if (v == QStringLiteral("TAVRINE_MENUBARTEST"))
        runMenuBarTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_BURSTTEST"))
        runBurstTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_DRAGTEST"))
        runDragTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_ONBOARDTEST"))
        runOnboardTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_TICKTEST"))
        runTickTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_PAUSETEST"))
        runPauseTest(delegate, value);
    else if (v == QStringLiteral("TAVRINE_ADDTEST"))
        runAddTest(delegate);
    else if (v == QStringLiteral("TAVRINE_TIMERTEST"))
        runTimerTest(delegate);
    else if (v == QStringLiteral("TAVRINE_SELFTEST"))
        runSelfTest(delegate);
    else if (v == QStringLiteral("TAVRINE_SNAPSHOT"))
        runSnapshotTest(delegate, value);
}

void after(double seconds, std::function<void()> step)
{
    static const bool connected = [] {
        QObject::connect(&stepTimer(), &QTimer::timeout, [] {
            steps().runDue();
            armStepTimer();
        });
        return true;
    }();
    Q_UNUSED(connected);
    steps().add(seconds, std::move(step));
    armStepTimer();
}

namespace {

// The pictures are written with zlib's fastest level: they are for looking at, the pixels are the
// same, and on a busy two-core machine the encoding competes with the steps for the processor.
constexpr int pngQuality = 80;

// Encoding PNG files is most of what a picture costs; it runs beside the main thread, so the
// steps that follow a picture are not held up by it.
QThreadPool& pictureWriters()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        // A mode that ends on an early path must not leave a writer encoding while the
        // application, whose image handlers it uses, is taken down: the application waits for
        // the writers first thing as it goes.
        qAddPostRoutine(waitForPictures);
        return p;
    }();
    return *pool;
}

// A writer runs at a lower priority (nice 10) than the main thread: on a machine with fewer free
// cores than threads, the steps, which run at their moments, come first, and the pictures, which
// only have to be there by the end, take what is left.
void yieldToMainThread()
{
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

QPixmap picture(QWidget* window)
{
    QWidget* top = window->window();
    QPixmap picture;
    const QRect frame = top->frameGeometry();
    // A window with a frame of the window manager's: take the frame from the screen.
    if (top->isVisible() && frame != top->geometry() &&
        QGuiApplication::platformName() == QStringLiteral("xcb")) {
        if (QScreen* screen = top->screen()) {
            const QPoint at = frame.topLeft() - screen->geometry().topLeft();
            picture = screen->grabWindow(0, at.x(), at.y(), frame.width(), frame.height());
        }
    }
    if (picture.isNull()) picture = top->grab();
    return picture;
}

} // namespace

void captureSoon(QWidget* window, const QString& path)
{
    if (!window) return;
    const QPixmap p = picture(window);
    if (!p.isNull()) writePngSoon(p.toImage(), path);
}

void writePngSoon(const QImage& image, const QString& path)
{
    if (image.isNull()) return;
    pictureWriters().start([image, path] {
        yieldToMainThread();
        image.save(path, "PNG", pngQuality);
    });
}

void waitForPictures()
{
    pictureWriters().waitForDone();
}

void capture(QWidget* window, const QString& path)
{
    if (!window) return;
    const QPixmap p = picture(window);
    if (!p.isNull()) p.save(path, "PNG", pngQuality);
}

void render(QWidget* view, const QString& path)
{
    if (!view) return;
    QPointer<QWidget> formerParent = view->parentWidget();
    const Qt::WindowFlags formerFlags = view->windowFlags();
    const QRect formerGeometry = view->geometry();
    const bool wasHidden = view->isHidden();

    const QPalette dark = Theme::darkPalette();
    QWidget frame;
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.setFixedSize(760, 720);
    frame.setPalette(dark);
    frame.setAutoFillBackground(true);
    auto* layout = new QGridLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 0, 0, Qt::AlignCenter);
    view->show();
    frame.show();
    layout->activate();
    QCoreApplication::sendPostedEvents();

    QImage image(QSize(1520, 1440), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(dark.color(QPalette::Window));
    frame.render(&image);
    frame.hide();
    if (!image.isNull()) image.save(path, "PNG", pngQuality);

    layout->removeWidget(view);
    view->setParent(formerParent, formerFlags);
    view->setGeometry(formerGeometry);
    view->setVisible(!wasHidden);
}

void dumpTables(QWidget* window)
{
    QSizeF content(0, 0);
    QString appearance;
    if (window) {
        walk(window, window);
        content = QSizeF(window->size());
        appearance = Theme::schemeOf(window) == Scheme::Dark ? QStringLiteral("dark")
                                                             : QStringLiteral("light");
    }
    printLine(QStringLiteral("WINDOW content: ") + sizeText(content) +
              QStringLiteral(" appearance: ") + appearance);
}

bool check(bool condition, const QString& label)
{
    if (!condition) ++g_failures;
    printLine((condition ? QStringLiteral("OK  ") : QStringLiteral("FAIL")) + QLatin1Char(' ') +
              label);
    return condition;
}

int failures()
{
    return g_failures;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString sizeText(QSizeF size)
{
    return QLatin1Char('(') + number(size.width()) + QStringLiteral(", ") + number(size.height()) +
           QLatin1Char(')');
}

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void exitNow(int status)
{
    waitForPictures();
    std::fflush(stdout);
    std::fflush(stderr);
    // No destructors and no termination handler run; only what registered for a quick exit.
    std::quick_exit(status);
}

void terminate()
{
    waitForPictures();
    QCoreApplication::quit();
}

} // namespace DebugSnapshots
