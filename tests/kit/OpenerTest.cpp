// The opener learns from the desktop's opener (a stand-in xdg-open on PATH) whether what it was
// handed opened: a failure within its patience is told once, on a turn of its own; success, a
// helper still running after its patience, and the end of the program tell nothing.
#include "kit/Opener.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include "support/StandInOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes the file addresses opened through QDesktopServices, as a test of the views does.
class CaughtUrls : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override { opener.takeDesktopOpens(); }

    // Waits for the helpers to end and for what they told to arrive.
    bool settled()
    {
        const bool ended = QTest::qWaitFor([this] { return opener.running() == 0; }, 20000);
        QCoreApplication::processEvents();
        return ended;
    }

    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("report.pdf"));
    FakeClock clock;
    FakeScheduler scheduler{clock};
    Opener opener{scheduler};
    int told = 0;
    Opener::Failed tell = [this] { ++told; };
};

} // namespace

TEST_F(OpenerTest, AHelperThatEndsWithAFailureIsToldOnceOnATurnOfItsOwn)
{
    struct Case {
        int status;
        int told;
    };
    for (const Case c : {Case{3, 1}, Case{4, 1}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.status);
        told = 0;
        StandInOpener standIn(c.status);
        ASSERT_TRUE(standIn.ready());
        EXPECT_TRUE(opener.open(file, tell));
        EXPECT_EQ(told, 0);
        EXPECT_EQ(opener.awaited(), 1);
        ASSERT_TRUE(settled());
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(opener.awaited(), 0);
        EXPECT_EQ(standIn.calls(), QStringList{file});
    }
}

TEST_F(OpenerTest, AnAddressIsHandedAsItIsWritten)
{
    StandInOpener standIn(3);
    const QUrl page(QStringLiteral("https://accounts.example.com/auth?redirect_uri=http://"
                                   "127.0.0.1:4000&scope=a%20b"));
    EXPECT_TRUE(opener.open(page, tell));
    ASSERT_TRUE(settled());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(standIn.calls(), QStringList{page.toString(QUrl::FullyEncoded)});
    EXPECT_EQ(opener.opened(), QStringList{page.toString()});
}

// A helper that stays past its patience has become what it opened (a browser in the
// foreground): what it says when it ends is not the opening's answer.
TEST_F(OpenerTest, AHelperStillRunningAfterItsPatienceOpenedIt)
{
    StandInOpener standIn(3, true);
    EXPECT_TRUE(opener.open(file, tell));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !standIn.calls().isEmpty(); }, 20000));
    scheduler.advance(Opener::patience);
    EXPECT_EQ(opener.awaited(), 0);
    standIn.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(told, 0);
}

TEST_F(OpenerTest, NothingIsToldOnceTheProgramQuits)
{
    StandInOpener standIn(3, true);
    EXPECT_TRUE(opener.open(file, tell));
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    EXPECT_EQ(opener.awaited(), 0);
    standIn.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(told, 0);
}

TEST_F(OpenerTest, WithoutAnOpenerNothingStartsAndNothingIsToldLater)
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    EXPECT_FALSE(opener.open(file, tell));
    qputenv("PATH", path);
    EXPECT_EQ(opener.running(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(opener.opened(), QStringList{file});
}

// A handler a test sets through QDesktopServices takes the opens, as it did before the opener
// took them; opens caught here answer what the catch says. Neither starts the desktop's opener.
TEST_F(OpenerTest, OpensCanBeCaught)
{
    StandInOpener standIn(3);
    CaughtUrls handler;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "open");
    EXPECT_TRUE(opener.open(file, tell));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(handler.paths, QStringList{file});

    QStringList caught;
    opener.catchOpens([&caught](const QString& path) {
        caught << path;
        return false;
    });
    EXPECT_FALSE(opener.open(file, tell));
    EXPECT_EQ(caught, QStringList{file});
    opener.catchOpens({});

    EXPECT_EQ(opener.running(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(standIn.calls().isEmpty());
}

#include "OpenerTest.moc"
