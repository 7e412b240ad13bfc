/*
 * Tests Fmt's text output: durations in several shapes, percentages, decimal hours, money in the
 * currency read from Defaults, day titles and note dates relative to a given now, entry ranges,
 * and the cache of date formatters keyed by language and pattern. Most cases run in a Russian and
 * an English AppLanguage; expected strings mark the no-break spaces with nb(). NaN and infinite
 * inputs are checked to give defined text. Later tests check that every language writes times on a
 * 24-hour clock and that cached formatters still follow a zone changed by ZoneScope.
 */
#include "model/Fmt.h"
#include "model/Entry.h"
#include "model/ModelTesting.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Language.h"

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

using ModelTesting::at;

namespace {

// Expected texts write the no-break space as "~" and the narrow no-break space as "^".
QString nb(const char* text)
{
    // Lets expected texts stay readable while matching U+00A0 and U+202F exactly.
    return QString::fromUtf8(text).replace(u'~', QChar(0x00A0)).replace(u'^', QChar(0x202F));
}

// Passed to the English AppLanguage as its word table; keys are the Russian words Fmt writes.
const QHash<QString, QString> kEnglish{
    {QStringLiteral("ч"), QStringLiteral("h")},
    {QStringLiteral("мин"), QStringLiteral("min")},
    {QStringLiteral("сейчас"), QStringLiteral("now")},
    {QStringLiteral("Сегодня"), QStringLiteral("Today")},
    {QStringLiteral("Вчера"), QStringLiteral("Yesterday")},
};

// The two languages the texts are written in: Russian needs no table, English has the few
// words above.
const AppLanguage& russian()
{
    // Built once on first use and shared by every test, so the formatter cache sees the same
    // language objects each time.
    static const AppLanguage language(QStringLiteral("ru"));
    return language;
}
const AppLanguage& english()
{
    static const AppLanguage language(QStringLiteral("en"), kEnglish);
    return language;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
// std::nan is not constexpr, so this one is a plain const.
const double kNaN = std::nan("");

struct NumberCase {
    double value;
    const char* expected;
};

// Runs f on each value and compares with the nb-expanded text; SCOPED_TRACE names the failing
// value.
void expectAll(const std::function<QString(double)>& f, std::initializer_list<NumberCase> cases)
{
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(f(c.value), nb(c.expected));
    }
}

} // namespace

TEST(Fmt, ShortDurations)
{
    const auto inRussian = [](double s) { return Fmt::short_(russian(), s); };
    // Seconds truncate to whole minutes (59 gives 0, 3599.9 gives 59); negatives and NaN give 0; a
    // whole hour drops the minutes part; hours do not wrap at a day (90000 is 25 h); infinity and
    // 1e300 saturate to the same text.
    expectAll(inRussian, {{0, "0~мин"},
                          {59, "0~мин"},
                          {-5, "0~мин"},
                          {0.8, "0~мин"},
                          {60, "1~мин"},
                          {3599.9, "59~мин"},
                          {3600, "1~ч"},
                          {5100, "1~ч 25~мин"},
                          {7200, "2~ч"},
                          {90000, "25~ч"},
                          {kNaN, "0~мин"},
                          {-kInf, "0~мин"},
                          {kInf, "2562047788015215~ч 30~мин"},
                          {1e300, "2562047788015215~ч 30~мин"}});
    // The space between the parts is a plain one.
    EXPECT_EQ(Fmt::short_(russian(), 5100).at(3), QChar(u' '));

    const auto inEnglish = [](double s) { return Fmt::short_(english(), s); };
    expectAll(inEnglish, {{59, "0~min"}, {3600, "1~h"}, {5100, "1~h 25~min"}});
}

TEST(Fmt, ClockAndCompact)
{
    // clock always writes H:MM:SS with unbounded hours and truncated fractions (61.9 gives
    // 0:01:01); compact writes M:SS below an hour and switches to H:MM:SS at 3600, and 3599.99
    // truncates to 59:59 instead of rounding up.
    expectAll(Fmt::clock, {{90000, "25:00:00"},
                           {-3, "0:00:00"},
                           {61.9, "0:01:01"},
                           {3723, "1:02:03"},
                           {kNaN, "0:00:00"},
                           {-kInf, "0:00:00"},
                           {kInf, "2562047788015215:30:07"}});
    expectAll(Fmt::compact, {{65, "1:05"},
                             {3599, "59:59"},
                             {3599.99, "59:59"},
                             {3600, "1:00:00"},
                             {-1, "0:00"},
                             {0, "0:00"},
                             {kNaN, "0:00"},
                             {-kInf, "0:00"},
                             {kInf, "2562047788015215:30:07"}});
}

TEST(Fmt, HoursMinutesAndPercent)
{
    // Rounds to the nearest minute: 29 s gives 0:00, 30 s gives 0:01, 3570 s (59.5 min) gives
    // 1:00, 5430 s (90.5 min) gives 1:31; the sign is kept.
    expectAll(Fmt::hoursMinutes, {{5430, "1:31"},
                                  {29, "0:00"},
                                  {30, "0:01"},
                                  {3570, "1:00"},
                                  {-5430, "-1:31"},
                                  {kNaN, "0:00"},
                                  {kInf, "153722867280912930:07"},
                                  {-kInf, "-153722867280912930:07"}});
    // A fraction times 100, rounded: 0.125 gives 13 and 0.005 gives 1; a positive value below half
    // a percent shows "<1 %" rather than 0, small negatives show 0, and infinities saturate to the
    // limits of a signed 64-bit integer.
    expectAll(Fmt::percent, {{0, "0~%"},
                             {0.004, "<1~%"},
                             {1e-12, "<1~%"},
                             {0.005, "1~%"},
                             {0.125, "13~%"},
                             {1, "100~%"},
                             {-0.004, "0~%"},
                             {-0.5, "-50~%"},
                             {kNaN, "0~%"},
                             {kInf, "9223372036854775807~%"},
                             {-kInf, "-9223372036854775808~%"}});
}

TEST(Fmt, DecimalHoursFollowTheLanguage)
{
    // Seconds over 3600 with two decimals, no grouping, and the language's decimal separator: 5400
    // s is 1,50 in Russian, 1.50 in English.
    EXPECT_EQ(Fmt::hours(russian(), 5400), QStringLiteral("1,50"));
    EXPECT_EQ(Fmt::hours(russian(), 36000000), QStringLiteral("10000,00"));
    EXPECT_EQ(Fmt::hours(russian(), 0), QStringLiteral("0,00"));
    EXPECT_EQ(Fmt::hours(english(), 5400), QStringLiteral("1.50"));
    EXPECT_EQ(Fmt::hours(english(), 36000000), QStringLiteral("10000.00"));
}

TEST(Fmt, MoneyInTheConfiguredCurrency)
{
    // A fresh settings file in a temporary directory, so the test neither reads nor changes real
    // settings.
    QTemporaryDir dir;
    Defaults defaults(dir.filePath(QStringLiteral("settings.json")));
    const QString key = QStringLiteral("extra.rates.currency");
    struct Case {
        const char* language;
        const char* currency; // nullptr: the setting is absent
        double amount;
        const char* expected;
    };
    // An absent setting means dollars; a lowercase code is read as its uppercase one; symbol
    // position and spacing follow the language; an unknown or non-code text is written as given,
    // and a code without a known symbol in that language (CZK in Russian) is written as the code.
    const Case cases[] = {
        {"ru", nullptr, 1234.5, "1~234,50~$"},
        {"ru", "RUB", 1234.5, "1~234,50~₽"},
        {"ru", "EUR", -3, "-3,00~€"},
        {"en", nullptr, 1234.5, "$1,234.50"},
        {"en", "RUB", 1234.5, "RUB~1,234.50"},
        {"en", "XYZ", 2, "XYZ~2.00"},
        {"en", "usd", 2, "$2.00"},
        {"ru", "CZK", 10, "10,00~CZK"},
        {"cs", "CZK", 1234.5, "1~234,50~Kč"},
        // Not a currency code: the text is written as the symbol.
        {"ru", "EURO", 2, "2,00~EURO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + (c.currency ? c.currency : "absent"));
        const AppLanguage language{QString::fromLatin1(c.language)};
        // All cases share one Defaults, so each one sets or removes the key; ASSERT stops the test
        // if the write fails rather than checking against a stale currency.
        if (c.currency)
            ASSERT_TRUE(defaults.set(key, QString::fromLatin1(c.currency)));
        else
            defaults.remove(key);
        EXPECT_EQ(Fmt::money(language, Fmt::currency(defaults), c.amount), nb(c.expected));
    }
}

TEST(Fmt, DayTitles)
{
    // Now is 15:00 on Wednesday 12 March 2025; whole calendar days decide Today and Yesterday,
    // other days get weekday and date, and the year is added only when it differs from now's.
    const Moment now = at(2025, 3, 12, 15, 0);
    struct Case {
        Moment date;
        const char* ru;
        const char* en;
    };
    const Case cases[] = {
        {at(2025, 3, 12, 0, 0, 0), "Сегодня", "Today"},
        {at(2025, 3, 12, 23, 59, 59), "Сегодня", "Today"},
        {at(2025, 3, 11, 0, 0, 0), "Вчера", "Yesterday"},
        {at(2025, 3, 11, 23, 59, 59), "Вчера", "Yesterday"},
        {at(2025, 3, 10, 23, 59, 59), "Понедельник, 10 марта", "Monday, March 10"},
        {at(2025, 3, 13), "Четверг, 13 марта", "Thursday, March 13"},
        {at(2025, 1, 1), "Среда, 1 января", "Wednesday, January 1"},
        {at(2024, 12, 31, 23, 59), "Вторник, 31 декабря 2024^г.", "Tuesday, December 31, 2024"},
        {at(2026, 1, 5), "Понедельник, 5 января 2026^г.", "Monday, January 5, 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ru);
        EXPECT_EQ(Fmt::dayTitle(russian(), c.date, now), nb(c.ru));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(Fmt::dayTitle(english(), c.date, now), nb(c.en));
    }
}

TEST(Fmt, DayTitlesAroundClockChanges)
{
    // The day before is 23 hours long; its first and last moments are still "yesterday".
    const Moment now = at(2025, 3, 31, 0, 30);
    // 30 March has 23 hours, so day boundaries must come from the local calendar, not from
    // subtracting 24 hours from now.
    EXPECT_EQ(Fmt::dayTitle(russian(), at(2025, 3, 30, 0, 0), now), QStringLiteral("Вчера"));
    EXPECT_EQ(Fmt::dayTitle(russian(), at(2025, 3, 30, 23, 59, 59), now), QStringLiteral("Вчера"));
    EXPECT_EQ(Fmt::dayTitle(russian(), at(2025, 3, 29, 23, 59, 59), now),
              QStringLiteral("Суббота, 29 марта"));
    // The 25-hour day: its last hour is still today.
    const Moment autumn = at(2025, 10, 26, 23, 30);
    // At 23:30 on the 25-hour day, midnight was 24.5 real hours earlier yet is still today.
    EXPECT_EQ(Fmt::dayTitle(russian(), at(2025, 10, 26, 0, 0), autumn), QStringLiteral("Сегодня"));
}

TEST(Fmt, RangesAndNoteDates)
{
    Entry entry;
    entry.start = at(2025, 3, 12, 9, 5, 40);
    // A running entry ends with the language's word for now, and the start's seconds are dropped.
    EXPECT_EQ(Fmt::range(russian(), entry), QStringLiteral("09:05–сейчас"));
    entry.end = at(2025, 3, 12, 10, 30);
    EXPECT_EQ(Fmt::range(russian(), entry), QStringLiteral("09:05–10:30"));
    // Across the repeated hour, both 02:30 read alike.
    entry.start = at(2025, 10, 26, 2, 30);
    entry.end = entry.start + 3600;
    EXPECT_EQ(Fmt::range(russian(), entry), QStringLiteral("02:30–02:30"));

    const Moment now = at(2025, 3, 12, 15, 0);
    // Today's notes show the time; earlier days show day and short month, with no year even a year
    // back.
    EXPECT_EQ(Fmt::noteDate(russian(), at(2025, 3, 12, 7, 3), now), QStringLiteral("07:03"));
    EXPECT_EQ(Fmt::noteDate(russian(), at(2025, 3, 11, 23, 59), now), QStringLiteral("11 мар."));
    EXPECT_EQ(Fmt::noteDate(russian(), at(2024, 3, 12, 7, 3), now), QStringLiteral("12 мар."));

    entry.start = at(2025, 3, 12, 9, 5);
    entry.end.reset();
    // The English table supplies "now" for the open end.
    EXPECT_EQ(Fmt::range(english(), entry), QStringLiteral("09:05–now"));
    EXPECT_EQ(Fmt::noteDate(english(), at(2025, 3, 11, 23, 59), now), QStringLiteral("Mar 11"));
}

TEST(Fmt, NoteFullNeverSaysToday)
{
    const Moment now = ModelTesting::utc(2025, 3, 9, 6); // 07:00 in Berlin
    EXPECT_EQ(Fmt::noteFull(russian(), now), nb("9 марта 2025^г. в 07:00"));
    EXPECT_EQ(Fmt::noteFull(english(), now), nb("March 9, 2025 at 07:00"));
    // Even the current moment is written as a full date; the search for "oday" matches either
    // capitalisation of Today.
    const QString today = Fmt::noteFull(english(), Clock::system().now());
    EXPECT_FALSE(today.contains(QStringLiteral("oday")));
}

TEST(Fmt, EveryTimeOfDayIsWrittenTheSameWayInALanguage)
{
    // A note changed at 21:16: its list row, its editor's header and an entry's range all
    // write the time alike, in every language (no 12-hour clock beside a 24-hour one).
    const Moment evening = at(2025, 3, 12, 21, 16);
    Entry entry;
    entry.start = evening;
    entry.end = evening + 600;
    // Runs for every language AppLanguage offers: the time must read 21:16 alone, as the start of
    // the range and inside noteFull, with no 12-hour form such as 9:16 or PM.
    for (const QString& code : AppLanguage::codes()) {
        SCOPED_TRACE(code.toStdString());
        const AppLanguage language(code);
        const QString time = Fmt::time(language, evening);
        EXPECT_EQ(time, QStringLiteral("21:16"));
        // One minute later is still the same day, so noteDate writes only the time.
        EXPECT_EQ(Fmt::noteDate(language, evening, evening + 60), time);
        EXPECT_TRUE(Fmt::range(language, entry).startsWith(time));
        const QString full = Fmt::noteFull(language, evening);
        EXPECT_TRUE(full.contains(time)) << full.toStdString();
        EXPECT_FALSE(full.contains(QStringLiteral("9:16"))) << full.toStdString();
        EXPECT_FALSE(full.contains(QStringLiteral("PM"))) << full.toStdString();
    }
}

TEST(Fmt, FormatterCache)
{
    // formatter returns a reference into a cache; the omitted template equals an empty one, so the
    // same object comes back.
    const Fmt::DateFormatter& a = Fmt::formatter(russian(), QStringLiteral("HH:mm"));
    EXPECT_EQ(&a, &Fmt::formatter(russian(), QStringLiteral("HH:mm"), QString()));
    EXPECT_EQ(a.locale(), QStringLiteral("ru_RU"));

    // A format wins over a template.
    const Fmt::DateFormatter& both =
        Fmt::formatter(russian(), QStringLiteral("dd.MM.yy"), QStringLiteral("dMMM"));
    EXPECT_EQ(both.pattern(), QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(both.format(at(2025, 3, 9, 12)), QStringLiteral("09.03.25"));

    const Fmt::DateFormatter& ruMonth =
        Fmt::formatter(russian(), QString(), QStringLiteral("LLLLy"));
    // The template gives the standalone month with year; Russian appends the year marker with a
    // narrow no-break space.
    EXPECT_EQ(ruMonth.format(at(2025, 3, 9)), nb("март 2025^г."));
    // With neither format nor template the formatter writes an empty string.
    EXPECT_EQ(Fmt::formatter(russian(), QString()).format(at(2025, 3, 9)), QString());
    {
        const AppLanguage& language = english();
        const Fmt::DateFormatter& enMonth =
            Fmt::formatter(language, QString(), QStringLiteral("LLLLy"));
        // The cache key includes the language, so English gets its own formatter.
        EXPECT_NE(&enMonth, &ruMonth);
        EXPECT_EQ(enMonth.locale(), QStringLiteral("en_US"));
        EXPECT_EQ(enMonth.format(at(2025, 3, 9)), QStringLiteral("March 2025"));
        EXPECT_EQ(
            Fmt::formatter(language, QString(), QStringLiteral("dMMMM")).format(at(2025, 3, 9)),
            QStringLiteral("March 9"));
    }
    // Back in Russian the earlier formatter is handed out again.
    EXPECT_EQ(&Fmt::formatter(russian(), QString(), QStringLiteral("LLLLy")), &ruMonth);
}

TEST(Fmt, FormattersFollowTheZoneHook)
{
    // 22:30 UTC on 1 June is 00:30 on 2 June in the test zone in summer; the cached formatter
    // reads the zone when it formats, so inside ZoneScope it writes 22:30 and after the scope
    // 00:30 again.
    const Moment m = ModelTesting::utc(2025, 6, 1, 22, 30);
    EXPECT_EQ(Fmt::formatter(russian(), QStringLiteral("HH:mm")).format(m),
              QStringLiteral("00:30"));
    {
        ModelTesting::ZoneScope zone(QStringLiteral("UTC"));
        EXPECT_EQ(Fmt::formatter(russian(), QStringLiteral("HH:mm")).format(m),
                  QStringLiteral("22:30"));
        EXPECT_EQ(Fmt::dayTitle(russian(), m, ModelTesting::utc(2025, 6, 1, 8)),
                  QStringLiteral("Сегодня"));
        EXPECT_EQ(Fmt::noteFull(russian(), m), nb("1 июня 2025^г. в 22:30"));
    }
    EXPECT_EQ(Fmt::formatter(russian(), QStringLiteral("HH:mm")).format(m),
              QStringLiteral("00:30"));
    // Outside UTC, m falls on 2 June while now is 10:00 on 1 June local, and a day after today
    // gets the weekday form.
    EXPECT_EQ(Fmt::dayTitle(russian(), m, ModelTesting::utc(2025, 6, 1, 8)),
              QStringLiteral("Понедельник, 2 июня"));
}
