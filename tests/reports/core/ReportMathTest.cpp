/*
 * Tests ReportMath: how it stacks per-day points into chart segments, its daily average, and the
 * report self-check lines run in each zone. Each Segments case passes points, a key order and a
 * gap to ReportMath::segments. It then compares every field of every returned segment in sequence,
 * so both the count and the order of segments matter.
 */
#include "reports/core/ReportMath.h"
#include "reports/core/ReportChecks.h"
#include "reports/core/ReportTesting.h"

using namespace ReportTesting;

namespace {

const Moment kDay1(1741042800.0); // a start of day in any zone; only equality counts here
const Moment kDay2 = kDay1 + 86400.0;

// Shorthand for a point on a given day with a Latin-1 key and a length in hours.
DayPoint p(Moment day, const char* key, double hours)
{
    return DayPoint{day, QString::fromLatin1(key), hours};
}

// Expected segment: start and end are stack positions in hours. dayTotal is the day's summed
// hours; the gap case shows that gaps add nothing to it.
struct Seg {
    Moment day;
    const char* key;
    double start, end;
    bool isTop;
    double dayTotal;
};

struct SegmentsCase {
    const char* name;
    QList<DayPoint> points;
    QStringList order;
    double gap;
    QList<Seg> expected;
};

QStringList keys(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* k : list)
        out.append(QString::fromLatin1(k));
    return out;
}

TEST(ReportMath, Segments)
{
    // In the gap case, p is the lowest and fills 0–2 with no gap under it. q, at 0.5 hours, is
    // shorter than the 1-hour gap and keeps 2–2.5. r takes its gap out of its own 2.5–5.5 span, so
    // it starts at 3.5 and the column still tops out at the 5.5-hour total.
    const SegmentsCase cases[] = {
        {"no points", {}, keys({"a"}), 1, {}},
        {"order, not input order",
         {p(kDay1, "b", 2), p(kDay1, "a", 1)},
         keys({"a", "b"}),
         0,
         {{kDay1, "a", 0, 1, false, 3}, {kDay1, "b", 1, 3, true, 3}}},
        {"a gap below all but the lowest, none below a short one",
         {p(kDay1, "p", 2), p(kDay1, "q", 0.5), p(kDay1, "r", 3)},
         keys({"p", "q", "r"}),
         1,
         {{kDay1, "p", 0, 2, false, 5.5},
          {kDay1, "q", 2, 2.5, false, 5.5},
          {kDay1, "r", 3.5, 5.5, true, 5.5}}},
        {"empty order keeps the input order",
         {p(kDay1, "z", 1), p(kDay1, "y", 2)},
         {},
         0,
         {{kDay1, "z", 0, 1, false, 3}, {kDay1, "y", 1, 3, true, 3}}},
        {"keys missing from the order go on top in input order",
         {p(kDay1, "x", 1), p(kDay1, "a", 1), p(kDay1, "w", 1)},
         keys({"a"}),
         0,
         {{kDay1, "a", 0, 1, false, 3}, {kDay1, "x", 1, 2, false, 3}, {kDay1, "w", 2, 3, true, 3}}},
        {"the later day given first comes second",
         {p(kDay2, "a", 1), p(kDay1, "a", 2)},
         keys({"a"}),
         0.5,
         {{kDay1, "a", 0, 2, true, 2}, {kDay2, "a", 0, 1, true, 1}}},
        {"a single point", {p(kDay1, "a", 4)}, keys({"a"}), 1, {{kDay1, "a", 0, 4, true, 4}}},
    };
    for (const SegmentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ReportSegment> got = ReportMath::segments(c.points, c.order, c.gap);
        // ASSERT stops the case before indexing, since expected[i] would run past the shorter list
        // if the counts differed.
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            const Seg& e = c.expected[i];
            EXPECT_EQ(got[i].day, e.day);
            EXPECT_EQ(got[i].key, QString::fromLatin1(e.key));
            EXPECT_DOUBLE_EQ(got[i].start, e.start);
            EXPECT_DOUBLE_EQ(got[i].end, e.end);
            EXPECT_EQ(got[i].isTop, e.isTop);
            EXPECT_DOUBLE_EQ(got[i].dayTotal, e.dayTotal);
        }
    }
}

TEST(ReportMath, SegmentIdsMatchThePoints)
{
    const QList<DayPoint> points{p(kDay1, "a", 1), p(kDay1, "b", 1)};
    // Ordering b before a swaps the points, so each segment must carry the id of the point it came
    // from, not its input position.
    const QList<ReportSegment> segs = ReportMath::segments(points, keys({"b", "a"}), 0);
    EXPECT_EQ(segs[0].id(), points[1].id());
    EXPECT_EQ(segs[1].id(), points[0].id());
}

TEST(ReportMath, DailyAverageCountsDaysWithRecords)
{
    // No points yields zero days and zero seconds.
    EXPECT_EQ(ReportMath::dailyAverage({}), (ReportMath::Average{0, 0}));
    // Six hours fall on two distinct days, because kDay1's two points count as one day, so the
    // average is 3 hours. The inputs are hours and the result is seconds: 10800 here, and 900 for
    // 0.25 hours.
    const ReportMath::Average a =
        ReportMath::dailyAverage({p(kDay1, "a", 2), p(kDay1, "b", 2), p(kDay2, "a", 2)});
    EXPECT_EQ(a.days, 2);
    EXPECT_DOUBLE_EQ(a.seconds, 10800);
    EXPECT_DOUBLE_EQ(ReportMath::dailyAverage({p(kDay1, "a", 0.25)}).seconds, 900);
}

class ReportChecksTest : public ZoneTest {};

TEST_P(ReportChecksTest, TheSelfCheckLinesHold)
{
    // Runs the checks from the start of 30 March 2025, the day Berlin's clocks go forward, in each
    // zone of kZones. The four labels must come in this order, and each line must pass.
    const QList<ReportCheck> lines = ReportChecks::arithmetic(Cal::startOfDay(at(2025, 3, 30, 9)));
    ASSERT_EQ(lines.size(), 4);
    const char* labels[] = {"отчёт: порядок проектов постоянный",
                            "отчёт: столбик сложен без потерь", "отчёт: среднее по дням с записями",
                            "отчёт: подпись часов"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].label, QString::fromUtf8(labels[i]));
        EXPECT_TRUE(lines[i].ok) << lines[i].label.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ReportChecksTest, ::testing::ValuesIn(kZones));

} // namespace
