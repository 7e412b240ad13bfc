// The automatic report's block of the settings page: the period, the folder and its dialog, and
// the status line, live as the automatic report writes its settings.
#include "export/AutoReportOptions.h"
#include "export/core/AutoReport.h"

#include "SheetStore.h"
#include "support/Text.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Each test gets its own SheetStore, so whatever one test writes into the defaults or queues on
// the fake file dialogs never carries into the next test.
class AutoReportOptionsTest : public ::testing::Test {
protected:
    // Reads the stored folder setting straight from the defaults, so the checks see what was
    // written and not what the widget happens to show.
    QString folder() const { return Settings::get(s.defaults, Settings::autoReportFolder); }

    SheetStore s;
};

TEST_F(AutoReportOptionsTest, ShowsTheDefaultsWithoutWritingThem)
{
    AutoReportOptions options(s.defaults, s.language, s.files);
    EXPECT_EQ(options.periodPicker()->currentText(), ru("Каждый месяц"));
    EXPECT_EQ(options.periodPicker()->count(), 2);
    EXPECT_EQ(options.periodPicker()->itemText(0), ru("Каждую неделю"));
    EXPECT_TRUE(options.folderName()->isHidden());
    EXPECT_EQ(options.folderButton()->text(), ru("Выбрать…"));
    EXPECT_EQ(options.status()->text(), ru("Пока папка не выбрана, отчёты не сохраняются."));
    // The picker's month and the folder hint come from the widget alone: neither key exists in the
    // defaults until the user acts.
    EXPECT_FALSE(Settings::has(s.defaults, Settings::autoReportPeriod));
    EXPECT_FALSE(Settings::has(s.defaults, Settings::autoReportFolder));

    options.periodPicker()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it itself, as a user's choice
    // would, and only then expects the period to be written.
    emit options.periodPicker()->activated(0);
    EXPECT_EQ(Settings::get(s.defaults, Settings::autoReportPeriod), QStringLiteral("week"));
    EXPECT_EQ(AutoReport::period(s.defaults), AutoReportPeriod::week);
}

TEST_F(AutoReportOptionsTest, AChosenFolderIsStoredAsAnAbsolutePathAndACancelChangesNothing)
{
    AutoReportOptions options(s.defaults, s.language, s.files);
    // A queued nullopt is a cancelled dialog: the folder stays unset, but the one chooseFolder
    // request is still recorded.
    s.files.answerNext(std::nullopt);
    options.folderButton()->click();
    EXPECT_FALSE(Settings::has(s.defaults, Settings::autoReportFolder));
    ASSERT_EQ(s.files.requests().size(), 1);
    EXPECT_EQ(s.files.requests()[0].dialog, FileDialogs::Request::Dialog::chooseFolder);

    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("Отчёты для клиента"));
    s.files.answerNext(chosen);
    // pick() asks the fake dialogs again and takes the queued path; a path under a fresh temporary
    // folder keeps the name unique.
    options.pick();
    EXPECT_EQ(folder(), chosen);
    EXPECT_TRUE(QDir::isAbsolutePath(folder()));
    EXPECT_FALSE(options.folderName()->isHidden());
    EXPECT_EQ(options.folderName()->text(), ru("Отчёты для клиента"));
    EXPECT_EQ(options.folderButton()->text(), ru("Изменить…"));
    EXPECT_TRUE(options.status()->isHidden());
    // Choosing writes no report.
    EXPECT_FALSE(QFileInfo::exists(chosen));

    // A folder given as a relative path is made absolute.
    const QString before = QDir::currentPath();
    // The current directory moves to the temporary folder so that "sub" resolves under it, and it
    // is restored right after pick() so the comparison and later tests see the old directory.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    s.files.answerNext(QStringLiteral("sub"));
    options.pick();
    QDir::setCurrent(before);
    EXPECT_EQ(folder(), QDir(dir.path()).filePath(QStringLiteral("sub")));
}

TEST_F(AutoReportOptionsTest, TheStatusLineFollowsTheLastFileAndARelativeFolderIsNone)
{
    AutoReportOptions options(s.defaults, s.language, s.files);
    // Written by the automatic report while the page is open.
    Settings::set(s.defaults, Settings::autoReportLastFile, ru("Отчёт о работе Март 2025.csv"));
    EXPECT_EQ(options.status()->text(), ru("Последний: Отчёт о работе Март 2025.csv"));
    EXPECT_FALSE(options.status()->isHidden());

    // What names no folder shows as none: no name, "Выбрать…".
    Settings::set(s.defaults, Settings::autoReportLastFile, QString());
    // A relative name and a name of blanks alike count as no folder.
    for (const QString& text : {QStringLiteral("reports"), QStringLiteral("  ")}) {
        Settings::set(s.defaults, Settings::autoReportFolder, text);
        EXPECT_TRUE(options.folderName()->isHidden());
        EXPECT_EQ(options.folderButton()->text(), ru("Выбрать…"));
        EXPECT_EQ(options.status()->text(), ru("Пока папка не выбрана, отчёты не сохраняются."));
    }
}

} // namespace
