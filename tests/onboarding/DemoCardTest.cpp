/*
 * Tests the onboarding demo cards. Each case of OnboardingDemo is built into a card through the
 * fixture's dependencies, laid out and shown, and then read back through its child widgets. The
 * texts helper gathers the string of every TextLine under a card, so the checks on sample figures,
 * translations and currency compare plain strings rather than pixels. The fixture starts in
 * Russian, so source strings are compared as written. Tests that switch to English compare against
 * L(...) lookups instead. Settings such as the currency are changed before the card that should
 * show them is built.
 */
#include "OnboardingFixture.h"
#include "kit/TextLine.h"
#include "model/Fmt.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingPreviewParts.h"
#include "platform/Settings.h"
#include "tasks/TaskCheckmark.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DemoCardTest : public ::testing::Test {
protected:
    // adjustSize before show gives the card its hinted size. processEvents then runs the pending
    // layout and polish events, so width, height and child texts are final before any assertion.
    // Orange and blue are passed as the card's two tints. The default subtitle is a short line for
    // tests that don't care about it.
    std::unique_ptr<OnboardingDemoCard> card(OnboardingDemo demo,
                                             const char* subtitle = "Прогресс рядом со временем "
                                                                    "за сегодня")
    {
        auto c = std::make_unique<OnboardingDemoCard>(f.deps(), demo, subtitle,
                                                      Theme::system(SystemColor::Orange),
                                                      Theme::system(SystemColor::Blue));
        c->adjustSize();
        c->show();
        QApplication::processEvents();
        return c;
    }
    static QStringList texts(QWidget* w)
    {
        QStringList out;
        // findChildren searches recursively, so TextLines nested in inner layouts count too; the
        // list follows Qt's child order.
        for (TextLine* line : w->findChildren<TextLine*>())
            out << line->text();
        return out;
    }
    OnboardingFixture f;
};

} // namespace

// Checks the order at three positions, then builds every demo. Each card must be exactly 372 wide
// whatever its content, and must show at least one TextLine; SCOPED_TRACE tags a failure with the
// demo's raw value.
TEST_F(DemoCardTest, SixDemosInOrder)
{
    const QList<OnboardingDemo> all = OnboardingDemo::allCases();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all.front(), OnboardingDemo::smartInput);
    EXPECT_EQ(all[4], OnboardingDemo::report);
    EXPECT_EQ(all.back(), OnboardingDemo::calendar);
    for (const OnboardingDemo& demo : all) {
        SCOPED_TRACE(int(demo.value));
        const auto c = card(demo);
        EXPECT_EQ(c->width(), 372);
        EXPECT_FALSE(texts(c.get()).isEmpty());
    }
}

// Two goal cards that differ only in subtitle. The wrapped text spans the card minus 14 of padding
// on each side (372 − 28 = 344). A height above two font lines means it wrapped to at least three
// lines, and the card must grow with it.
TEST_F(DemoCardTest, ALongSubtitleWrapsAndTheCardGrows)
{
    const auto one = card(OnboardingDemo::goal);
    const auto many = card(OnboardingDemo::goal,
                           "Экспорт в PDF: кнопка в отчёте и формат в окне экспорта. Экспорт в "
                           "PDF: кнопка в отчёте и формат в окне экспорта");
    auto* text = many->findChild<WrappedText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->width(), 372 - 2 * 14);
    EXPECT_GT(text->height(), 2 * text->fontMetrics().height());
    EXPECT_GT(many->height(), one->height());
}

TEST_F(DemoCardTest, SampleTextsAreTranslatedAndFiguresAgree)
{
    // The fixture's destructor puts the language back to Russian, so this switch does not leak
    // into other tests.
    AppLanguage::shared().setCode(QStringLiteral("en"));
    const auto report = card(OnboardingDemo::report);
    const QStringList lines = texts(report.get());
    EXPECT_TRUE(lines.contains(L("Отчёт о работе")));
    // Guards the check above: if the title had no English entry, L would return the source string
    // and the contains check would pass without proving any translation.
    EXPECT_NE(L("Отчёт о работе"), QStringLiteral("Отчёт о работе"));
    // 5400 s and 2700 s make the total of 8100 s.
    EXPECT_TRUE(lines.contains(Fmt::short_(AppLanguage::shared(), 8100)));
    const auto smart = card(OnboardingDemo::smartInput);
    // The smart input sample is assembled from two translated parts with the literal " @" and "
    // 30m" between them, so the expected line is built the same way.
    EXPECT_TRUE(texts(smart.get())
                    .contains(L("Созвон по ТЗ") + QStringLiteral(" @") + L("Клиент А") +
                              QStringLiteral(" 30m")));
    const auto calendar = card(OnboardingDemo::calendar);
    // The time range contains no words, so it reads the same in either language.
    EXPECT_TRUE(texts(calendar.get()).contains(QStringLiteral("14:20–15:50")));
}

TEST_F(DemoCardTest, TheAmountsFollowTheCurrencySetting)
{
    // Each card is built after its currency is stored in the fixture's own settings file. Both the
    // euro and the dollar card must show exactly two amounts with the sign, and on failure the
    // joined texts are printed.
    Settings::set(f.defaults, Settings::ratesCurrency, QStringLiteral("EUR"));
    const QStringList euros = texts(card(OnboardingDemo::rates).get());
    Settings::set(f.defaults, Settings::ratesCurrency, QStringLiteral("USD"));
    const QStringList dollars = texts(card(OnboardingDemo::rates).get());
    EXPECT_TRUE(euros.filter(QStringLiteral("€")).size() == 2) << euros.join(u'|').toStdString();
    EXPECT_TRUE(dollars.filter(QStringLiteral("$")).size() == 2)
        << dollars.join(u'|').toStdString();
}

TEST_F(DemoCardTest, OnlyTheFirstDueTextIsLateAndTheMarksAreOpen)
{
    const auto c = card(OnboardingDemo::dueDates);
    QList<TextLine*> due;
    // The fixture language is Russian, so the due lines are found by their source words. The
    // "today" word is matched by prefix because its line can carry more text after the word.
    for (TextLine* line : c->findChildren<TextLine*>())
        if (line->text() == QStringLiteral("Вчера") || line->text().startsWith(u"Сегодня") ||
            line->text() == QStringLiteral("Завтра"))
            due << line;
    ASSERT_EQ(due.size(), 3);
    const QColor red = Theme::system(SystemColor::Red);
    EXPECT_EQ(due[0]->text(), QStringLiteral("Вчера"));
    // Only the first (yesterday's) line resolves to the system red; the other two must not.
    EXPECT_EQ(due[0]->tint().resolve(due[0]), red);
    EXPECT_NE(due[1]->tint().resolve(due[1]), red);
    EXPECT_NE(due[2]->tint().resolve(due[2]), red);

    const QList<TaskCheckmark*> marks = c->findChildren<TaskCheckmark*>();
    ASSERT_EQ(marks.size(), 3);
    // The three checkmarks carry priorities 2, 3 and 0 in child order, and none is done. All of
    // them are 14 wide.
    EXPECT_EQ(marks[0]->priority(), 2);
    EXPECT_EQ(marks[1]->priority(), 3);
    EXPECT_EQ(marks[2]->priority(), 0);
    for (TaskCheckmark* m : marks) {
        EXPECT_FALSE(m->isDone());
        EXPECT_EQ(m->side(), 14);
    }
}

TEST_F(DemoCardTest, TheReportSheetIsWhiteInTheDarkToo)
{
    const auto c = card(OnboardingDemo::report);
    // The dark palette is set after the card is built, and grab repaints with it. The pixel at
    // (20, 20) lies on the report sheet, which must still be pure white.
    c->setPalette(Theme::darkPalette());
    const QImage image = c->grab().toImage();
    const QRgb sheet = image.pixel(20, 20);
    EXPECT_EQ(qRed(sheet), 255);
    EXPECT_EQ(qGreen(sheet), 255);
    EXPECT_EQ(qBlue(sheet), 255);
}
