// The expanded panel's arithmetic that needs no display: the typed countdown length, the tab
// order and the drag reorder, the format filling and the typed hourly rate.

#include "model/CountdownLength.h"
#include "notch/NotchTabs.h"
#include "notch/PanelText.h"
#include "platform/Language.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

QStringList ids(const char* commaSeparated)
{
    return u(commaSeparated).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

// ---- Countdown length

struct MinutesCase {
    const char* text;
    std::optional<int> minutes;
};

// The case's text with its white space spelt out, so that a test's name stays on one line.
void PrintTo(const MinutesCase& c, std::ostream* os)
{
    *os << '"';
    for (const char* p = c.text; *p; ++p) {
        switch (*p) {
        case '\n':
            *os << "\\n";
            break;
        case '\t':
            *os << "\\t";
            break;
        case ' ':
            *os << "\\s";
            break;
        default:
            if (static_cast<unsigned char>(*p) < 0x80)
                *os << *p;
            else
                *os << "\\x" << std::hex << int(static_cast<unsigned char>(*p)) << std::dec;
        }
    }
    *os << '"';
}

class CountdownLengthTest : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(CountdownLengthTest, ReadsMinutesOrHoursAndMinutes)
{
    const MinutesCase& c = GetParam();
    EXPECT_EQ(CountdownLength::parseMinutes(u(c.text)), c.minutes) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountdownLengthTest,
    ::testing::Values(MinutesCase{"45", 45}, MinutesCase{" 90 ", 90}, MinutesCase{"\n90\t", 90},
                      MinutesCase{"720", 720}, MinutesCase{"721", std::nullopt},
                      MinutesCase{"0", std::nullopt}, MinutesCase{"-5", std::nullopt},
                      MinutesCase{"+30", 30}, MinutesCase{"1:30", 90}, MinutesCase{"0:45", 45},
                      MinutesCase{"01:05", 65}, MinutesCase{"1:5", 65}, MinutesCase{"12:00", 720},
                      MinutesCase{"12:01", std::nullopt}, MinutesCase{"0:00", std::nullopt},
                      MinutesCase{"1:60", std::nullopt}, MinutesCase{"1:75", std::nullopt},
                      MinutesCase{"1:", std::nullopt}, MinutesCase{":30", std::nullopt},
                      MinutesCase{"1:2:3", std::nullopt}, MinutesCase{"1.5", std::nullopt},
                      MinutesCase{"1: 30", std::nullopt}, MinutesCase{"", std::nullopt},
                      MinutesCase{"abc", std::nullopt}, MinutesCase{"-1:30", std::nullopt},
                      MinutesCase{"+", std::nullopt}, MinutesCase{"\u00a045\u00a0", 45},
                      // Far beyond any integer: refused, never wrapped round.
                      MinutesCase{"99999999999999999999", std::nullopt},
                      MinutesCase{"9223372036854775807:00", std::nullopt},
                      MinutesCase{"-9223372036854775808:30", std::nullopt},
                      MinutesCase{"153722867280912930:05", std::nullopt},
                      // Digits of other scripts are not decimal digits here.
                      MinutesCase{"\u0664\u0665", std::nullopt}));

// ---- Tab order

TEST(NotchTabsTest, StoredOrderIsReadAsItStands)
{
    struct Case {
        const char* stored;
        const char* ordered;
    };
    const Case cases[] = {
        {"", "recent,tasks,notes,events"},
        {"recent,tasks,notes", "recent,tasks,notes,events"},
        {"notes,word,,recent", "notes,recent,tasks,events"},
        {"notes,notes", "notes,notes,recent,tasks,events"},
        {"events,", "events,recent,tasks,notes"},
        // Nothing is trimmed: " tasks" is no tab.
        {"notes, tasks", "notes,recent,tasks,events"},
        {"Recent", "recent,tasks,notes,events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(NotchTabs::ordered(u(c.stored)), ids(c.ordered));
    }
}

TEST(NotchTabsTest, EnabledTabsAndTheCurrentOne)
{
    NotchTabs::Switches all;
    const QStringList ordered = NotchTabs::ordered(Settings::fallbackText(Settings::notchTabOrder));
    // Without a configured calendar client the events tab never shows.
    EXPECT_EQ(NotchTabs::enabled(ordered, all), ids("recent,tasks,notes"));
    all.calendarConfigured = true;
    EXPECT_EQ(NotchTabs::enabled(ordered, all), ids("recent,tasks,notes,events"));

    NotchTabs::Switches notesOff;
    notesOff.notes = false;
    const QStringList enabled = NotchTabs::enabled(ordered, notesOff);
    EXPECT_EQ(enabled, ids("recent,tasks"));
    // The stored tab is disabled: the first enabled one shows, the stored one is kept.
    EXPECT_EQ(NotchTabs::current(u("notes"), enabled), u("recent"));
    EXPECT_EQ(NotchTabs::current(u("tasks"), enabled), u("tasks"));
    EXPECT_EQ(NotchTabs::current(u("nonsense"), enabled), u("recent"));
    EXPECT_EQ(NotchTabs::current(u("recent"), QStringList()), std::nullopt);

    NotchTabs::Switches onlyRecentAndEvents;
    onlyRecentAndEvents.tasks = onlyRecentAndEvents.notes = false;
    EXPECT_EQ(NotchTabs::enabled(ordered, onlyRecentAndEvents), ids("recent"));
}

namespace {

// Frames of buttons 40 wide, 12 apart, in the given order.
QHash<QString, QRectF> framesFor(const QStringList& order)
{
    QHash<QString, QRectF> frames;
    double x = 0;
    for (const QString& id : order) {
        frames.insert(id, QRectF(x, 0, 40, 20));
        x += 52;
    }
    return frames;
}

} // namespace

TEST(NotchTabsTest, ADraggedTabMovesWhenItsCentrePassesANeighboursMidpoint)
{
    const QStringList order = ids("recent,tasks,notes,events");
    const QHash<QString, QRectF> frames = framesFor(order);
    // tasks' midpoint is 72: a centre at 72 keeps recent before it, 72.5 passes it.
    EXPECT_EQ(NotchTabs::reorder(order, u("recent"), 72, frames), std::nullopt);
    EXPECT_EQ(NotchTabs::reorder(order, u("recent"), 72.5, frames),
              ids("tasks,recent,notes,events"));
    EXPECT_EQ(NotchTabs::reorder(order, u("recent"), 500, frames),
              ids("tasks,notes,events,recent"));
    EXPECT_EQ(NotchTabs::reorder(order, u("events"), -10, frames),
              ids("events,recent,tasks,notes"));
    // Back again once laid out in the new order.
    const QStringList moved = ids("tasks,recent,notes,events");
    EXPECT_EQ(NotchTabs::reorder(moved, u("recent"), 19, framesFor(moved)), order);
    // A dragged tab without a recorded frame reorders nothing.
    QHash<QString, QRectF> partial = frames;
    partial.remove(u("recent"));
    EXPECT_EQ(NotchTabs::reorder(order, u("recent"), 500, partial), std::nullopt);
    // A neighbour without a frame counts as left of any centre above 0.
    partial = frames;
    partial.remove(u("tasks"));
    EXPECT_EQ(NotchTabs::reorder(order, u("recent"), 1, partial), ids("tasks,recent,notes,events"));
}

TEST(NotchTabsTest, TheStoredOrderKeepsDisabledTabsBehindTheEnabledOnes)
{
    const QStringList ordered = ids("recent,tasks,notes,events");
    EXPECT_EQ(NotchTabs::storedOrder(ids("events,recent,notes"), ordered),
              u("events,recent,notes,tasks"));
    EXPECT_EQ(NotchTabs::storedOrder(ids("tasks,recent,notes,events"), ordered),
              u("tasks,recent,notes,events"));
}

// ---- Format filling

TEST(FormatFillTest, FillsArgumentsOnceAndLeavesOtherPercentSignsAlone)
{
    struct Case {
        const char* format;
        QStringList args;
        const char* result;
    };
    const Case cases[] = {
        {"Комментарий к «%@»", {u("Созвон")}, "Комментарий к «Созвон»"},
        // An argument that looks like a format is shown as it is.
        {"«%@»", {u("%@ %1$@ %s")}, "«%@ %1$@ %s»"},
        {"%@ и %@", {u("a")}, "a и "},
        {"%2$@ %1$@", {u("a"), u("b")}, "b a"},
        {"%3$@!", {u("a")}, "!"},
        {"%s %n 100%", {u("a")}, "%s %n 100%"},
        {"%", {}, "%"},
        // A position past the arguments fills nothing, however large; one too large to read stays.
        {"%99999999999$@", {u("a")}, ""},
        {"%99999999999999999999999$@", {u("a")}, "%99999999999999999999999$@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(fillFormat(u(c.format), c.args), u(c.result));
    }
}

// ---- Hourly rate typed in the new-project row

TEST(PanelTextTest, OnlyAFinitePositiveRateIsKept)
{
    struct Case {
        const char* typed;
        std::optional<double> rate;
    };
    const Case cases[] = {
        {"1500,5", 1500.5},         {" 42 ", 42.0},          {"0.25", 0.25},
        {"-3", std::nullopt},       {"12a", std::nullopt},   {"", std::nullopt},
        {"0", std::nullopt},        {"0,0", std::nullopt},   {"inf", std::nullopt},
        {"infinity", std::nullopt}, {"nan", std::nullopt},   {"1e999", std::nullopt},
        {"0x10", std::nullopt},     {"1,5,0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(PanelText::rate(u(c.typed)), c.rate);
    }
}
