// The file dialogs' seam: queued answers stand in for the dialogs, in order, and alerts go to
// the sink a test gives, so nothing waits for a person.
#include "kit/FileDialogs.h"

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

TEST(FileDialogs, FiltersAndSuffixesOfTheKinds)
{
    EXPECT_EQ(FileDialogs::filter(FileDialogs::Kind::png), QStringLiteral("PNG (*.png)"));
    EXPECT_EQ(FileDialogs::filter(FileDialogs::Kind::pdf), QStringLiteral("PDF (*.pdf)"));
    EXPECT_EQ(FileDialogs::filter(FileDialogs::Kind::csv), QStringLiteral("CSV (*.csv)"));
    EXPECT_EQ(FileDialogs::suffix(FileDialogs::Kind::csv), QStringLiteral("csv"));
}

} // namespace
