// The report page: its period and anchor, the navigation, month closing, and the openers of the
// export sheet and the year review.
#include "reports/ReportView.h"
#include "journal/EntryEditor.h"
#include "journal/Placeholder.h"
#include "kit/TavrineSegments.h"
#include "kit/TextLine.h"
#include "platform/Language.h"
#include "reports/NavButton.h"
#include "reports/ReportContent.h"
#include "reports/ReportPill.h"
#include "reports/core/ReportPeriod.h"
#include "support/ReportStore.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace {

class ReportViewTest : public ::testing::Test {
protected:
    std::unique_ptr<ReportView> page(std::function<void(const Interval&)> openExport = {},
                                     std::function<void(int)> openYearReview = {})
    {
        auto view = std::make_unique<ReportView>(ReportView::Deps{
            *s, s.defaults, AppLanguage::shared(), bool(openExport), bool(openYearReview)});
        if (openExport) QObject::connect(view.get(), &ReportView::exportRequested, openExport);
        if (openYearReview)
            QObject::connect(view.get(), &ReportView::yearReviewRequested, openYearReview);
        view->resize(900, 700);
        view->show();
        QApplication::processEvents();
        return view;
    }
    Period stored() const { return Settings::get(s.defaults, Settings::reportPeriod); }
    QStringList periodTitles(const ReportView& v) const
    {
        QStringList out;
        for (const TavrineSegments::Item& item : v.periodControl()->items())
            out.append(item.title.value_or(QString()));
        return out;
    }

    ReportStore s;
};

TEST_F(ReportViewTest, AFreshPageShowsTheCurrentWeek)
{
    auto v = page();
    EXPECT_EQ(v->title(), QStringLiteral("Отчёт"));
    EXPECT_TRUE(v->subtitle().isEmpty());
    EXPECT_EQ(v->period(), Period(Period::week));
    EXPECT_EQ(v->interval(), (Interval{*Cal::date(2025, 3, 24), *Cal::date(2025, 3, 31)}));
    EXPECT_EQ(v->content()->titleText(), QStringLiteral("24 марта \u2013 30 марта"));
    EXPECT_EQ(periodTitles(*v), (QStringList{QStringLiteral("День"), QStringLiteral("Неделя"),
                                             QStringLiteral("Месяц")}));
    EXPECT_EQ(v->periodControl()->selection().toInt(), int(Period::week));
    // The present is shown: "Сегодня" has nothing to do; stepping is always possible.
    EXPECT_FALSE(v->todayButton()->isEnabled());
    EXPECT_TRUE(v->backButton()->isEnabled());
    EXPECT_TRUE(v->forwardButton()->isEnabled());
    EXPECT_EQ(v->backButton()->toolTip(), QStringLiteral("Назад"));
    EXPECT_EQ(v->forwardButton()->toolTip(), QStringLiteral("Вперёд"));
    // The navigation is reached with the keyboard.
    for (QWidget* w :
         {static_cast<QWidget*>(v->backButton()), static_cast<QWidget*>(v->todayButton()),
          static_cast<QWidget*>(v->forwardButton()), static_cast<QWidget*>(v->monthButton())})
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus);
    // Without the extras: no export button, no month closing, no year review.
    EXPECT_EQ(v->toolbarWidgets(), (QList<QWidget*>{v->periodControl()}));
    EXPECT_FALSE(v->monthButton()->isVisible());
    EXPECT_FALSE(v->reviewButton()->isVisible());
}

TEST_F(ReportViewTest, TheChosenPeriodIsRememberedAndFollowedFromElsewhere)
{
    auto v = page();
    v->periodControl()->click(2);
    EXPECT_EQ(v->period(), Period(Period::month));
    EXPECT_EQ(stored(), Period(Period::month));
    EXPECT_EQ(v->content()->titleText(), QStringLiteral("Март 2025\u202fг."));
    // The next page (a restart) opens on the month.
    EXPECT_EQ(page()->period(), Period(Period::month));
    // A change made elsewhere shows at once.
    Settings::set(s.defaults, Settings::reportPeriod, Period::day);
    EXPECT_EQ(v->period(), Period(Period::day));
    EXPECT_EQ(v->content()->titleText(), QStringLiteral("Сегодня"));
}

TEST_F(ReportViewTest, TheYearComesAndGoesWithTheYearReview)
{
    // A stored year without the extra shows the month as soon as the page is shown.
    Settings::set(s.defaults, Settings::reportPeriod, Period::year);
    auto v = page();
    EXPECT_EQ(v->period(), Period(Period::month));
    EXPECT_EQ(stored(), Period(Period::month));

    s.setExtra(Extra::yearReview, true);
    ASSERT_EQ(periodTitles(*v).size(), 4);
    EXPECT_EQ(periodTitles(*v).last(), QStringLiteral("Год"));
    v->periodControl()->click(3);
    EXPECT_EQ(v->period(), Period(Period::year));
    EXPECT_EQ(v->content()->titleText(), QStringLiteral("2025"));

    // Switching the extra off while the year shows turns the page to the month of the anchor.
    s.setExtra(Extra::yearReview, false);
    EXPECT_EQ(v->period(), Period(Period::month));
    EXPECT_EQ(periodTitles(*v).size(), 3);
    EXPECT_EQ(v->content()->titleText(), QStringLiteral("Март 2025\u202fг."));
}

TEST_F(ReportViewTest, SteppingBackAndForth)
{
    s.clock.set(*Cal::date(2025, 1, 31, 10));
    Settings::set(s.defaults, Settings::reportPeriod, Period::month);
    auto v = page();
    v->forwardButton()->click();
    EXPECT_EQ(v->anchor(), *Cal::date(2025, 2, 28, 10));
    EXPECT_TRUE(v->todayButton()->isEnabled());
    v->backButton()->click();
    // Back from the last day of February lands on 28 January, still in January.
    EXPECT_EQ(v->anchor(), *Cal::date(2025, 1, 28, 10));
    EXPECT_FALSE(v->todayButton()->isEnabled());
    // Changing the period keeps the anchor.
    v->periodControl()->click(1);
    EXPECT_EQ(v->interval(), (Interval{*Cal::date(2025, 1, 27), *Cal::date(2025, 2, 3)}));
    // A week spanning two months shows each day with its own month.
    EXPECT_EQ(v->content()->titleText(), QStringLiteral("27 января \u2013 2 февраля"));
    v->backButton()->click();
    v->backButton()->click();
    v->todayButton()->click();
    EXPECT_EQ(v->anchor(), s.clock.now());
}

TEST_F(ReportViewTest, ClosingAMonthLocksItsEntriesInTheFile)
{
    const Entry march = s.entry("Март", std::nullopt, 2025, 3, 10, 9, 0, 60);
    s.setExtra(Extra::closeMonths, true);
    Settings::set(s.defaults, Settings::reportPeriod, Period::month);
    auto v = page();
    const Interval month = v->interval();
    ASSERT_TRUE(v->monthButton()->isVisible());
    EXPECT_EQ(v->monthButton()->textLine()->text(), QStringLiteral("Закрыть месяц"));
    EXPECT_EQ(v->monthButton()->iconView()->icon(), QStringLiteral("lock-open"));
    EXPECT_FALSE(v->content()->showsLock());

    v->monthButton()->click();
    EXPECT_EQ(s->lockedBefore(), month.end);
    QApplication::processEvents();
    EXPECT_EQ(v->monthButton()->textLine()->text(), QStringLiteral("Открыть месяц"));
    EXPECT_EQ(v->monthButton()->iconView()->icon(), QStringLiteral("lock"));
    EXPECT_EQ(v->monthButton()->toolTip(),
              QStringLiteral("Записи этого и следующих месяцев снова можно менять"));
    EXPECT_TRUE(v->content()->showsLock());

    // The store's own delayed save writes the boundary into data.json.
    s.scheduler.advance(1);
    QFile file(s->fileURL());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"lockedBefore\""));
    // The entry editor now refuses to save in that month.
    {
        EntryEditor editor(*s, march.id, nullptr);
        EXPECT_TRUE(editor.isLocked());
        EXPECT_FALSE(editor.canSave());
    }

    // Every earlier month shows closed; reopening one three months back opens the later ones.
    v->backButton()->click();
    v->backButton()->click();
    v->backButton()->click();
    EXPECT_EQ(v->monthButton()->textLine()->text(), QStringLiteral("Открыть месяц"));
    const Interval december = v->interval();
    v->monthButton()->click();
    EXPECT_EQ(s->lockedBefore(), december.start);
    {
        EntryEditor editor(*s, march.id, nullptr);
        EXPECT_FALSE(editor.isLocked());
        EXPECT_TRUE(editor.canSave());
    }

    // A week or a day never offers closing.
    v->periodControl()->click(1);
    EXPECT_FALSE(v->monthButton()->isVisible());
    s.setExtra(Extra::closeMonths, false);
    v->periodControl()->click(2);
    EXPECT_FALSE(v->monthButton()->isVisible());
    EXPECT_FALSE(s->isMonthClosed(v->interval()));
}

TEST_F(ReportViewTest, TheExportButtonNeedsItsExtraAndItsOpener)
{
    QList<Interval> asked;
    s.setExtra(Extra::clientReport, true);
    auto without = page();
    EXPECT_EQ(without->toolbarWidgets().size(), 1);

    s.setExtra(Extra::clientReport, false);
    auto v = page([&](const Interval& in) { asked.append(in); });
    EXPECT_EQ(v->toolbarWidgets().size(), 1);
    s.setExtra(Extra::clientReport, true);
    ASSERT_EQ(v->toolbarWidgets(), (QList<QWidget*>{v->exportButton(), v->periodControl()}));
    EXPECT_EQ(v->exportButton()->text(), QStringLiteral("Экспорт"));
    EXPECT_EQ(v->exportButton()->toolTip(), QStringLiteral("Настроить и сохранить файл"));
    v->backButton()->click();
    v->exportButton()->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (Interval{*Cal::date(2025, 3, 17), *Cal::date(2025, 3, 24)}));
}

TEST_F(ReportViewTest, TheYearReviewNeedsTrackedTime)
{
    QList<int> years;
    s.setExtra(Extra::yearReview, true);
    Settings::set(s.defaults, Settings::reportPeriod, Period::year);
    auto v = page({}, [&](int year) { years.append(year); });
    ASSERT_TRUE(v->reviewButton()->isVisible());
    EXPECT_EQ(v->reviewButton()->textLine()->text(), QStringLiteral("Итоги года"));
    EXPECT_FALSE(v->reviewButton()->isEnabled());

    // One entry overlapping the year is enough; the page follows the store on its next turn.
    s.entry("Новый год", std::nullopt, 2024, 12, 31, 23, 30, 60);
    QApplication::processEvents();
    EXPECT_TRUE(v->reviewButton()->isEnabled());
    v->reviewButton()->click();
    EXPECT_EQ(years, (QList<int>{2025}));

    // Not offered for other periods, nor without an opener.
    v->periodControl()->click(2);
    EXPECT_FALSE(v->reviewButton()->isVisible());
    v->periodControl()->click(3);
    EXPECT_FALSE(page()->reviewButton()->isVisible());
}

TEST_F(ReportViewTest, ThePageFollowsTheStore)
{
    auto v = page();
    EXPECT_EQ(v->content()->numbers().sum, 0);
    s.entry("A", std::nullopt, 2025, 3, 25, 9, 0, 90);
    s.entry("B", std::nullopt, 2025, 3, 25, 11, 0, 30);
    // Both changes are taken in one recomputation on the next turn.
    int recomputations = 0;
    QObject::connect(v->content(), &ReportContent::recomputed, [&] { ++recomputations; });
    QApplication::processEvents();
    EXPECT_EQ(recomputations, 1);
    EXPECT_EQ(v->content()->numbers().sum, 7200);
    EXPECT_EQ(v->content()->tiles().first()->numberText(), QStringLiteral("2\u00a0ч"));

    // What the report does not read does not recompute it.
    s->setDraftTitle(QStringLiteral("Созвон"));
    s->addNote(QStringLiteral("Заметка"));
    QApplication::processEvents();
    EXPECT_EQ(recomputations, 1);
    s.project("Новый");
    QApplication::processEvents();
    EXPECT_EQ(recomputations, 2);
}

} // namespace
