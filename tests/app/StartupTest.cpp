/*
 * Tests the startup helpers: when to force the xcb platform, the single-instance lock per data
 * folder, how the data folder is identified from TAVRINE_DATA_DIR, and the signal handler that
 * ends the event loop. The lock and folder tests change XDG_RUNTIME_DIR or TAVRINE_DATA_DIR and
 * put the saved value back before they end. The signal test runs the application's event loop and
 * depends on SIGTERM's handler making exec() return.
 */
#include "app/Startup.h"
#include "platform/Paths.h"

#include "Printing.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

TEST(Startup, AWaylandSessionRunsOnX11UnlessAPlatformWasChosen)
{
    struct Case {
        bool chosen;
        const char* session;
        bool display;
        bool forcesXcb;
    };
    // Only a Wayland session, in any letter case, with a display and no platform chosen, forces
    // xcb. For example, {false, "Wayland", true} gives "xcb", while a chosen platform, no display,
    // or another session gives nothing.
    const Case cases[] = {
        {false, "wayland", true, true}, {false, "Wayland", true, true},
        {true, "wayland", true, false}, {false, "wayland", false, false},
        {false, "x11", true, false},    {false, "", true, false},
        {false, "tty", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << " " << c.session << " " << c.display);
        const auto p = Startup::forcedPlatform(c.chosen, QString::fromLatin1(c.session), c.display);
        EXPECT_EQ(p.has_value(), c.forcesXcb);
        if (p) {
            EXPECT_EQ(*p, QByteArray("xcb"));
        }
    }
}

TEST(Startup, OneProgramPerDataFolder)
{
    QTemporaryDir a, b;
    Startup::SingleInstance first(a.path());
    ASSERT_TRUE(first.acquire());
    // Acquiring again through the same object still succeeds, but a second object on the same
    // folder is refused.
    EXPECT_TRUE(first.acquire());
    Startup::SingleInstance second(a.path());
    EXPECT_FALSE(second.acquire());
    Startup::SingleInstance elsewhere(b.path());
    EXPECT_TRUE(elsewhere.acquire());
    EXPECT_NE(first.lockPath(), elsewhere.lockPath());

    // Another path to the folder, in another runtime folder, finds the same lock.
    const QString alias = b.filePath(QStringLiteral("alias"));
    // The alias is a symbolic link in b that points at a, and the runtime folder is moved to b.
    // Only a lock keyed by the folder itself, not by the path text or the runtime folder, can then
    // refuse it. The empty error() distinguishes a plain refusal from a failure.
    ASSERT_TRUE(QFile::link(a.path(), alias));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", b.path().toUtf8());
    Startup::SingleInstance throughLink(alias);
    EXPECT_FALSE(throughLink.acquire());
    EXPECT_TRUE(throughLink.error().isEmpty());
    qputenv("XDG_RUNTIME_DIR", runtime);

    // Given back, it can be taken again; a missing folder is made, private.
    {
        // Leaving the scope releases the lock, so again can acquire it. new/data did not exist
        // before, and acquiring creates it with owner-only read, write and execute permissions, as
        // checked below.
        Startup::SingleInstance held(b.filePath(QStringLiteral("new/data")));
        EXPECT_TRUE(held.acquire());
    }
    Startup::SingleInstance again(b.filePath(QStringLiteral("new/data")));
    EXPECT_TRUE(again.acquire());
    EXPECT_EQ(QFileInfo(b.filePath(QStringLiteral("new/data"))).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                  QFile::WriteUser | QFile::ExeUser);
}

TEST(Startup, TheDataFolderIsNamedByItsWholePath)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("TAVRINE_DATA_DIR");
    const QString inner = dir.path() + QStringLiteral("/x");
    QDir().mkpath(inner);
    // The path contains "./", "x/.." and a trailing slash, but the identity must be the canonical
    // path of x. With the variable unset, the identity falls back to the default data folder.
    qputenv("TAVRINE_DATA_DIR", (dir.path() + QStringLiteral("/./x/../x/")).toUtf8());
    EXPECT_EQ(Startup::dataFolderIdentity(), QFileInfo(inner).canonicalFilePath());
    qunsetenv("TAVRINE_DATA_DIR");
    EXPECT_EQ(Startup::dataFolderIdentity(), tav::Paths::defaultDataFolder());
    qputenv("TAVRINE_DATA_DIR", saved);
}

TEST(Startup, SignalsEndTheEventLoopInOrder)
{
    Startup::QuitOnSignals quit;
    ASSERT_TRUE(quit.isInstalled());
    QList<int> received;
    QObject::connect(&quit, &Startup::QuitOnSignals::received, [&](int s) { received << s; });
    bool quitSeen = false;
    QObject context;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &context,
                     [&] { quitSeen = true; });
    ::raise(SIGTERM);
    // SIGTERM was raised before the loop started. exec() must still return, with aboutToQuit seen
    // and received emitted exactly once with SIGTERM.
    QCoreApplication::exec();
    EXPECT_TRUE(quitSeen);
    EXPECT_EQ(received, QList<int>{SIGTERM});
}
