/*
 * Takes the report period's bounds and steps from the calendar arithmetic on the given calendar,
 * and writes the period's title in the user's language. The title is built per period: a day title
 * relative to now, a range of two dates for a week, a month name with its year, or the bare year
 * number.
 */
#include "reports/core/ReportPeriod.h"

#include "model/CalendarArithmetic.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "platform/Settings.h"

Interval ReportPeriod::interval(Period period, Moment anchor, const icu::Calendar& calendar)
{
    return CalendarArithmetic(calendar).unit(period, anchor);
}

std::optional<Moment> ReportPeriod::shift(Period period, Moment anchor, int n,
                                          const icu::Calendar& calendar)
{
    return CalendarArithmetic(calendar).add(period, anchor, n);
}

namespace {

QString upperFirst(const QString& s)
{
    if (s.isEmpty()) return s;
    // A first letter outside the basic plane keeps its pair of code units together.
    const int n = s.at(0).isHighSurrogate() && s.size() > 1 ? 2 : 1;
    // Only the first character, or the surrogate pair, is uppercased; the rest stays as it was
    // formatted.
    return s.left(n).toUpper() + s.mid(n);
}

} // namespace

QString ReportPeriod::title(Period period, const Interval& interval, const AppLanguage& language,
                            Moment now, const icu::Calendar& calendar)
{
    const auto templated = [&language](const char* tmpl, Moment m) {
        return Fmt::formatter(language, QString(), QString::fromLatin1(tmpl)).format(m);
    };
    switch (period.value) {
    case Period::day:
        return Fmt::dayTitle(language, interval.start, now);
    case Period::week:
        // The interval ends at the start of the next week, so one second back gives the week's
        // last day: a week from Monday the 3rd to Monday the 10th reads from the 3rd to the 9th.
        return templated("dMMMM", interval.start) + QStringLiteral(" \u2013 ") +
               templated("dMMMM", interval.end - 1.0);
    case Period::month:
        // The month pattern gives the month name and the year, and upperFirst turns its first
        // letter into a capital.
        return upperFirst(templated("LLLLy", interval.start));
    case Period::year:
        // The year's number is read from the interval's start in the given calendar, not formatted
        // with the language.
        return QString::number(CalendarArithmetic(calendar).fields(interval.start).year);
    }
    return {};
}

Period ReportPeriod::stored(const Defaults& settings)
{
    // Reads the reportPeriod setting from the given defaults.
    return Settings::get(settings, Settings::reportPeriod);
}
