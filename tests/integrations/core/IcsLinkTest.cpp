// A calendar file that is a link to a file outside the data folder: the mirror's write replaces
// the link with its own file, and the file it pointed to keeps its bytes and its bits.
#include "integrations/core/MirrorFixture.h"

#include "support/FileModes.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

using IcsLinkTest = MirrorTest;

TEST_F(IcsLinkTest, ALinkedCalendarFileIsReplacedAndItsTargetIsUntouched)
{
    entries << finished("Созвон", clock.now() - 7200.0, 30);
    fullPass();
    ASSERT_FALSE(calendarID.isEmpty());
    ASSERT_TRUE(QFileInfo(calendarFile()).isFile());

    // Someone else's calendar, linked in the calendar's place.
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath(QStringLiteral("shared.ics"));
    ASSERT_TRUE(QFile::copy(calendarFile(), theirs));
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0644), 0);
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ASSERT_TRUE(QFile::remove(calendarFile()));
    ASSERT_TRUE(QFile::link(theirs, calendarFile()));

    entries << finished("Макеты", clock.now() - 3600.0, 45);
    fullPass();

    const QFileInfo written(calendarFile());
    EXPECT_FALSE(written.isSymLink());
    EXPECT_TRUE(written.isFile());
    EXPECT_EQ(permissionBits(calendarFile()), mode_t(0600));
    EXPECT_TRUE(fileBytes().contains(u("Макеты").toUtf8()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(permissionBits(theirs), mode_t(0644));
}

} // namespace
