/*
 * Tests the store's totals, grouping by project and title, per-day points and recents list against
 * entries seeded mostly on 10 March 2025 in Berlin. The fixture sets the clock to 18:00, makes
 * projects A, B and C and archives C. The shape, letter and recentShape helpers turn each result
 * into one string, so every expectation is a single comparison that shows the order and the
 * numbers together.
 */
#include "TimelineFixture.h"

namespace {

// Places h:mi on the fixture day, 10 March 2025, through berlinAt.
Moment t(int h, int mi)
{
    return berlinAt(2025, 3, 10, h, mi);
}

class TotalsTest : public TimelineTest {
protected:
    void SetUp() override
    {
        TimelineTest::SetUp();
        // The clock is set first so that "now" is 18:00, after every fixed time the tests seed on
        // this day.
        m_clock.set(t(18, 0));
        m_a = store().addProject(u8("A"), ProjectColor()).id;
        m_b = store().addProject(u8("B"), ProjectColor()).id;
        m_c = store().addProject(u8("C"), ProjectColor()).id;
        // C stays archived so the recents test can show that an archived project's entries are
        // passed over, and that a pin still hides them once C is unarchived.
        store().setArchived(true, m_c);
    }
    // "<project letter or none> <seconds> [<title> <seconds>, ...]" per total.
    QString shape(const QList<ProjectTotal>& totals) const
    {
        QStringList out;
        for (const ProjectTotal& p : totals) {
            QStringList tasks;
            for (const TaskTotal& task : p.tasks)
                tasks << task.title + QLatin1Char(' ') + QString::number(task.seconds);
            out << letter(p.projectID) + QLatin1Char(' ') + QString::number(p.seconds) +
                       QLatin1String(" [") + tasks.join(QLatin1String(", ")) + QLatin1Char(']');
        }
        return out.join(QLatin1String("; "));
    }
    // Any ID other than the three fixture projects, such as a random project, shows as "?", and a
    // missing ID shows as "none".
    QString letter(const std::optional<QUuid>& id) const
    {
        if (!id) return QStringLiteral("none");
        if (*id == m_a) return QStringLiteral("A");
        if (*id == m_b) return QStringLiteral("B");
        if (*id == m_c) return QStringLiteral("C");
        return QStringLiteral("?");
    }
    // An untitled recent shows with nothing after the slash, for example "A/".
    QString recentShape(int limit) const
    {
        QStringList out;
        for (const Recent& r : m_store->recents(limit))
            out << letter(r.projectID) + QLatin1Char('/') + r.title;
        return out.join(QLatin1Char(' '));
    }

    QUuid m_a, m_b, m_c;
};

} // namespace

TEST_F(TotalsTest, TotalClipsTheEntryAndSharesItsPauses)
{
    // The entry runs 9:00 to 11:00 (7200 s) with an 1800 s pause. The window 10:00 to 12:00 keeps
    // half of it, 3600 s, and half the pause, 900 s: 3600 − 900 = 2700. An empty window and a
    // window after the entry both give 0.
    seed({made(t(9, 0), t(11, 0), u8("x"), std::nullopt, 1800)});
    EXPECT_EQ(store().total({t(10, 0), t(12, 0)}, m_clock.now()), 2700);
    EXPECT_EQ(store().total({t(10, 0), t(10, 0)}, m_clock.now()), 0);
    EXPECT_EQ(store().total({t(12, 0), t(13, 0)}, m_clock.now()), 0);
}

TEST_F(TotalsTest, TotalsGroupByProjectAndTitleLargestFirst)
{
    seed({
        made(t(14, 0), t(14, 50), u8("работа"), m_b), // 3000 s
        made(t(12, 0), t(12, 30), u8("T"), m_a),      // 1800 s
        made(t(11, 0), t(11, 10), QString(), m_a),    // 600 s, untitled
        made(t(10, 0), t(10, 15), u8("свободно")),    // 900 s, no project
        made(t(6, 0), t(7, 0), u8("вне"), m_b),       // outside the interval
    });
    // 8:00 to 16:00 leaves out the 6:00 entry, so B's total is only the 3000 s one.
    const Interval day{t(8, 0), t(16, 0)};
    struct Case {
        const char* what;
        Given<QUuid> filter;
        const char* expected;
    };
    // An empty filter takes every project and Given::none() takes only entries without one.
    // Untitled entries appear under the label "Без описания". C has no entries in this interval,
    // so its case is empty.
    const Case cases[] = {
        {"all",
         {},
         "B 3000 [работа 3000]; A 2400 [T 1800, Без описания 600]; none 900 [свободно 900]"},
        {"none", Given<QUuid>::none(), "none 900 [свободно 900]"},
        {"A", m_a, "A 2400 [T 1800, Без описания 600]"},
        {"C", m_c, ""},
    };
    for (const Case& c : cases) {
        // Tags a failing expectation with the case it came from.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shape(store().totals(day, m_clock.now(), c.filter)), u8(c.expected));
    }
}

TEST_F(TotalsTest, TitlesAreOneWhateverTheirUnicodeForm)
{
    const QString composed = u8("caf\u00e9");
    const QString decomposed = u8("cafe\u0301");
    // Makes sure the two spellings really differ as QStrings, so any merging below is the store's
    // doing.
    ASSERT_NE(composed, decomposed);
    seed({
        made(t(12, 0), t(12, 10), decomposed, m_a),
        made(t(11, 0), t(11, 20), composed, m_a),
        // Titled exactly like the untitled label: counted with the untitled entries.
        made(t(10, 0), t(10, 5), u8("Без описания"), m_a),
        made(t(9, 0), t(9, 5), QString(), m_a),
    });
    // Café in both forms makes 10 + 20 min = 1800 s. The label-titled and untitled entries make 5
    // + 5 min = 600 s, so only two task totals remain.
    const QList<ProjectTotal> totals = store().totals({t(0, 0), t(23, 0)}, m_clock.now());
    ASSERT_EQ(totals.size(), 1);
    ASSERT_EQ(totals[0].tasks.size(), 2);
    EXPECT_EQ(totals[0].tasks[0].seconds, 1800);
    EXPECT_EQ(totals[0].tasks[0].title, decomposed); // as the newest entry writes it
    EXPECT_EQ(totals[0].tasks[1].seconds, 600);
}

// Starts a running entry at 18:00 in project A. After 1200 s, both the total and the per-task
// total read exactly 1200.
TEST_F(TotalsTest, ARunningEntryCountsUpToNow)
{
    store().start(u8("идёт"), m_a);
    m_clock.advance(1200);
    const Interval today = Cal::day(m_clock.now());
    EXPECT_EQ(store().total(today, m_clock.now()), 1200);
    EXPECT_EQ(shape(store().totals(today, m_clock.now())), u8("A 1200 [идёт 1200]"));
}

TEST_F(TotalsTest, DailyPointsCoverWholeDaysTouchedByTheInterval)
{
    const Moment sun = berlinAt(2025, 3, 9, 0, 0);
    seed({
        made(berlinAt(2025, 3, 11, 20, 0), berlinAt(2025, 3, 11, 21, 0), u8("поздно"), m_a),
        made(berlinAt(2025, 3, 10, 9, 0), berlinAt(2025, 3, 10, 10, 30), u8("без"), {}),
        made(berlinAt(2025, 3, 10, 8, 0), berlinAt(2025, 3, 10, 8, 30), u8("b"), m_b),
        made(berlinAt(2025, 3, 9, 6, 0), berlinAt(2025, 3, 9, 7, 0), u8("рано"), m_a),
        made(berlinAt(2025, 3, 8, 6, 0), berlinAt(2025, 3, 8, 7, 0), u8("вне"), m_a),
    });
    const QList<DayPoint> points =
        store().dailyPoints({sun + 12 * 3600.0, berlinAt(2025, 3, 11, 12, 0)}, m_clock.now());
    QStringList got;
    for (const DayPoint& p : points)
        got << QString::number(Cal::fields(p.day).day) + QLatin1Char(' ') +
                   (p.key == QLatin1String("none") ? QStringLiteral("none")
                                                   : letter(QUuid(p.key))) +
                   QLatin1Char(' ') + QString::number(p.hours);
    EXPECT_EQ(got, names({"9 A 1", "10 none 1.5", "10 B 0.5", "11 A 1"}));
    EXPECT_EQ(points[1].day, berlinAt(2025, 3, 10, 0, 0));
    // A point's key is the project ID as text, or "none" for entries without a project.
    EXPECT_EQ(points[0].key, tav::Uuid::text(m_a));

    // An empty interval gives no points, even inside a day that has an entry.
    EXPECT_TRUE(store().dailyPoints({sun + 3600.0, sun + 3600.0}, m_clock.now()).isEmpty());
}

TEST_F(TotalsTest, DailyPointsFollowCalendarDaysAcrossTheClockChange)
{
    // Sunday 30 March 2025 has 23 hours in Berlin.
    const Moment sat = berlinAt(2025, 3, 29, 0, 0);
    // The entry runs 23:00 to 1:00 and is split at local midnight: one hour on the 30th and one on
    // the 31st. Each point's day is the Berlin midnight that starts it.
    seed({made(berlinAt(2025, 3, 30, 23, 0), berlinAt(2025, 3, 31, 1, 0), u8("ночь"), m_a)});
    const QList<DayPoint> points =
        store().dailyPoints({sat, berlinAt(2025, 4, 1, 0, 0)}, m_clock.now());
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points[0].day, berlinAt(2025, 3, 30, 0, 0));
    EXPECT_EQ(points[0].hours, 1);
    EXPECT_EQ(points[1].day, berlinAt(2025, 3, 31, 0, 0));
    EXPECT_EQ(points[1].hours, 1);
}

TEST_F(TotalsTest, RecentsTakeTheNewestOfEachPairAndPassOverTheRest)
{
    // Of these entries, only the newer T1 is kept. Also passed over: the untitled entry without a
    // project, the running T2 and T3 of archived C.
    seed({
        made(t(17, 0), t(17, 10), u8("T1"), m_a),
        made(t(16, 0), t(16, 10), u8("T1"), m_a),
        made(t(15, 0), t(15, 10), QString()),
        made(t(14, 0), std::nullopt, u8("T2"), m_b),
        made(t(13, 0), t(13, 10), u8("T3"), m_c),
        made(t(12, 0), t(12, 10), u8("T4"), m_a),
        made(t(11, 0), t(11, 10), u8("T5")),
        made(t(10, 0), t(10, 10), u8("T6"), m_a),
    });
    const QList<Recent> recents = store().recents(3);
    EXPECT_EQ(recentShape(3), u8("A/T1 A/T4 none/T5"));
    // The recent carries the ID of its pair's newest entry, here the 17:00 T1.
    EXPECT_EQ(recents[0].entryID, store().entries()[0].id);
    // Only four pairs qualify, so a limit of 10 gives four.
    EXPECT_EQ(recentShape(10), u8("A/T1 A/T4 none/T5 A/T6"));

    // Pins take their pairs away, whether or not their project is archived.
    store().setPins({PinnedTask{tav::Uuid::make(), u8("T1"), m_a, std::nullopt},
                     PinnedTask{tav::Uuid::make(), u8("T3"), m_c, std::nullopt}});
    // Pinning T1 removes its pair, so T6 moves up into the three.
    EXPECT_EQ(recentShape(3), u8("A/T4 none/T5 A/T6"));
    store().setArchived(false, m_c);
    // T3 stays hidden after C is unarchived, because it is pinned.
    EXPECT_EQ(recentShape(10), u8("A/T4 none/T5 A/T6"));
}

TEST_F(TotalsTest, RecentsKeepUntitledEntriesOfAProjectAndCompareCanonically)
{
    // An untitled entry that has a project is kept, and its note and emoji come through on the
    // recent.
    Entry untitled = made(t(12, 0), t(12, 10), QString(), m_a);
    untitled.note = u8("заметка");
    untitled.emoji = u8("🔧");
    // A project ID the store does not know still yields a recent.
    const Entry unknownProject = made(t(11, 0), t(11, 10), u8("чужой"), tav::Uuid::make());
    seed({
        untitled,
        unknownProject,
        made(t(10, 0), t(10, 10), u8("cafe\u0301"), m_b),
        made(t(9, 0), t(9, 10), u8("caf\u00e9"), m_b),
    });
    // The two café spellings in B make one pair, so five entries give three recents. The title is
    // taken from the newer, decomposed entry.
    const QList<Recent> recents = store().recents(5);
    ASSERT_EQ(recents.size(), 3);
    EXPECT_EQ(recents[0].title, QString());
    EXPECT_EQ(recents[0].note, u8("заметка"));
    EXPECT_EQ(recents[0].emoji, u8("🔧"));
    EXPECT_EQ(recents[1].entryID, unknownProject.id);
    EXPECT_EQ(recents[2].title, u8("cafe\u0301"));

    // A pin typed in the other form still takes the pair away.
    store().setPins({PinnedTask{tav::Uuid::make(), u8("caf\u00e9"), m_b, std::nullopt}});
    EXPECT_EQ(store().recents(5).size(), 2);
    // A limit of 0 gives no recents.
    EXPECT_TRUE(store().recents(0).isEmpty());
}

TEST_F(TotalsTest, DailyPointsCountALongEntryInEveryDayItCovers)
{
    // The long entry runs from 8 March noon to 11 March noon. Over the range of days 9 and 10 it
    // counts a full 24 h in each, beside B's one hour on the 10th.
    const QList<Entry> newestFirst{
        made(berlinAt(2025, 3, 10, 9, 0), berlinAt(2025, 3, 10, 10, 0), u8("b"), m_b),
        made(berlinAt(2025, 3, 8, 12, 0), berlinAt(2025, 3, 11, 12, 0), u8("long"), m_a),
        made(berlinAt(2025, 3, 8, 9, 0), berlinAt(2025, 3, 8, 10, 0), u8("b"), m_b),
    };
    const Interval range{berlinAt(2025, 3, 9, 0, 0), berlinAt(2025, 3, 11, 0, 0)};
    const auto shape = [&] {
        QStringList out;
        for (const DayPoint& p : store().dailyPoints(range, m_clock.now()))
            out << QString::number(Cal::fields(p.day).day) + QLatin1Char(' ') +
                       letter(QUuid(p.key)) + QLatin1Char(' ') + QString::number(p.hours);
        return out;
    };
    seed(newestFirst);
    EXPECT_EQ(shape(), names({"9 A 24", "10 A 24", "10 B 1"}));
    // The same from a list written out of order.
    seed({newestFirst[2], newestFirst[0], newestFirst[1]});
    EXPECT_EQ(shape(), names({"9 A 24", "10 A 24", "10 B 1"}));
}
