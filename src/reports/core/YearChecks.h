#pragma once

#include "platform/Moment.h"
#include "reports/core/ReportChecks.h"

#include <QList>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

class Store;
struct YearStats;

// The year of the self-check's year review: a fixed set of entries in 2025, and the checks of
// the year statistics on them. Here they are only built and computed; the diagnostic mode prints
// the lines.
namespace YearChecks {

// The moment of 3 March 2025, 09:00, the first of the fixture's days.
std::optional<Moment> base(const icu::Calendar& calendar);

// Adds the project "Годовой" and its eight entries: 3 hours from 09:00 on the base day and on
// the days 1, 2, 10, 40 and 41 after it, 10 hours from 09:00 on the day 120 after it, and "Ночь"
// from 23:30 on 19 September to 00:30 the next day. Each is made from the day's clock time, so a
// clock change between the days moves none of them. Returns the base moment; none (and nothing
// added) when the calendar cannot form it.
std::optional<Moment> build(Store& store, const icu::Calendar& calendar);

// The seven checks of the statistics of 2025 on that year, in printing order: the total and the
// days, the longest day, the days in a row, the top project with the morning rhythm, the hours
// against the days, the grid's width and the heatmap's levels.
QList<ReportCheck> lines(const YearStats& stats, Moment base, const icu::Calendar& calendar);

} // namespace YearChecks
