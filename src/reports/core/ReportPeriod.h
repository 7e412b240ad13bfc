#pragma once

#include "model/Period.h"
#include "platform/Moment.h"

#include <QString>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class AppLanguage;
class Defaults;

// The report page's period around its anchor: which interval it shows, how it steps, and its
// title.
namespace ReportPeriod {

// The calendar day, week (Monday first), month or year that contains the anchor.
Interval interval(Period period, Moment anchor, const icu::Calendar& calendar);
// The anchor moved by n periods (negative: back); absent when the calendar cannot form it, in
// which case the page keeps its anchor.
std::optional<Moment> shift(Period period, Moment anchor, int n, const icu::Calendar& calendar);

// The heading of an interval: the day's title ("Сегодня", "Вчера", or the weekday and date),
// "3 марта – 9 марта" for a week (no year), "Март 2025 г." for a month, "2025" for a year.
QString title(Period period, const Interval& interval, const AppLanguage& language, Moment now,
              const icu::Calendar& calendar);

// The stored period: "День", "Неделя", "Месяц" or "Год"; anything else, or nothing, is the week.
Period stored(const Defaults& settings);

} // namespace ReportPeriod
