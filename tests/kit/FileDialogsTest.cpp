// The file dialogs' seam: queued answers stand in for the dialogs, in order, and alerts go to
// the sink a test gives, so nothing waits for a person.
#include "kit/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Dialog = FileDialogs::Request::Dialog;

TEST(FileDialogs, QueuedAnswersAreGivenInOrderAndTheRequestsKept)
{
    FileDialogs dialogs;
    dialogs.answerNext(QStringLiteral("/tmp/a.png"));
    dialogs.answerNext(std::nullopt);
    dialogs.answerNext(QStringLiteral("/tmp/folder"));
    dialogs.answerNext(QStringLiteral("/tmp/logo.jpg"));

    EXPECT_EQ(dialogs.saveFile(QStringLiteral("Tavrine 2025.png"), FileDialogs::Kind::png),
              QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(dialogs.saveFile(QStringLiteral("Отчёт.pdf"), FileDialogs::Kind::pdf), std::nullopt);
    EXPECT_EQ(dialogs.chooseFolder(), QStringLiteral("/tmp/folder"));
    EXPECT_EQ(dialogs.openImage(), QStringLiteral("/tmp/logo.jpg"));

    const QList<FileDialogs::Request>& asked = dialogs.requests();
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[0].dialog, Dialog::saveFile);
    EXPECT_EQ(asked[0].suggestedName, QStringLiteral("Tavrine 2025.png"));
    EXPECT_EQ(asked[0].kind, FileDialogs::Kind::png);
    EXPECT_EQ(asked[1].kind, FileDialogs::Kind::pdf);
    EXPECT_EQ(asked[2].dialog, Dialog::chooseFolder);
    EXPECT_EQ(asked[3].dialog, Dialog::openImage);
}

// Shows the dialog `ask` opens and returns the folder it showed, cancelling it.
QString shownFolder(const std::function<void()>& ask)
{
    QString folder;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    poll.start();
    ask();
    return folder;
}

// The dialogs open in the home folder, not the program's working folder, then where the last
// choice was made, and in the home folder again once that folder is gone.
TEST(FileDialogs, TheyOpenAtHomeAndThenWhereTheLastChoiceWasMade)
{
    QTemporaryDir work, chosen;
    struct Back {
        QString path = QDir::currentPath();
        ~Back() { QDir::setCurrent(path); }
    } back;
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QString home = QDir(QDir::homePath()).absolutePath();
    ASSERT_NE(home, QDir(work.path()).absolutePath());
    FileDialogs dialogs;
    EXPECT_EQ(shownFolder([&] { dialogs.chooseFolder(); }), home);
    EXPECT_EQ(
        shownFolder([&] { dialogs.saveFile(QStringLiteral("Отчёт.pdf"), FileDialogs::Kind::pdf); }),
        home);
    EXPECT_EQ(shownFolder([&] { dialogs.openImage(); }), home);

    // A file saved in a folder: the next dialogs open there.
    const QString folder = QDir(chosen.path()).absolutePath();
    dialogs.answerNext(folder + QStringLiteral("/Tavrine 2025.png"));
    dialogs.saveFile(QStringLiteral("Tavrine 2025.png"), FileDialogs::Kind::png);
    EXPECT_EQ(shownFolder([&] { dialogs.openImage(); }), folder);
    EXPECT_EQ(dialogs.requests().last().folder, folder);
    // A chosen folder.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("reports")));
    dialogs.answerNext(folder + QStringLiteral("/reports"));
    dialogs.chooseFolder();
    EXPECT_EQ(shownFolder([&] { dialogs.chooseFolder(); }), folder + QStringLiteral("/reports"));
    // A cancel changes nothing; a folder that is gone gives way to home.
    dialogs.answerNext(std::nullopt);
    dialogs.openImage();
    EXPECT_EQ(dialogs.requests().last().folder, folder + QStringLiteral("/reports"));
    ASSERT_TRUE(QDir(folder + QStringLiteral("/reports")).removeRecursively());
    EXPECT_EQ(
        shownFolder([&] { dialogs.saveFile(QStringLiteral("a.csv"), FileDialogs::Kind::csv); }),
        home);
}

TEST(FileDialogs, AlertsGoToTheSink)
{
    FileDialogs dialogs;
    QList<std::pair<QString, QString>> alerts;
    dialogs.catchAlerts([&](const QString& m, const QString& i) { alerts.append({m, i}); });
    dialogs.alert(QStringLiteral("Не удалось сохранить файл"), QStringLiteral("Permission denied"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].first, QStringLiteral("Не удалось сохранить файл"));
    EXPECT_EQ(alerts[0].second, QStringLiteral("Permission denied"));
}

// Without a sink the alert shows over its window and the call returns at once: no loop of its
// own runs inside the click that raised it.
TEST(FileDialogs, AnAlertShowsOverItsWindowWithoutWaiting)
{
    QWidget window;
    window.show();
    FileDialogs dialogs;
    // Would end a loop run by the alert, and tell.
    bool waited = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        waited = true;
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    rescue.start(3000);
    dialogs.alert(QStringLiteral("Не удалось сохранить файл"), QStringLiteral("Permission denied"),
                  &window);
    EXPECT_FALSE(waited);
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Не удалось сохранить файл"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Permission denied"));
    box->close();
}

TEST(FileDialogs, FiltersAndSuffixesOfTheKinds)
{
    EXPECT_EQ(FileDialogs::filter(FileDialogs::Kind::png), QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(FileDialogs::filter(FileDialogs::Kind::pdf), QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(FileDialogs::filter(FileDialogs::Kind::csv), QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(FileDialogs::suffix(FileDialogs::Kind::csv), QStringLiteral("csv"));
}

} // namespace
