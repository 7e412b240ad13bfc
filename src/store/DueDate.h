#pragma once

#include "platform/Moment.h"

#include <QString>
#include <optional>

class AppLanguage;

// The due of a task: a day (kept as the start of that day in Cal) and optional minutes after
// midnight. Only the calendar day of `due` counts, so a due that carries a time of day behaves
// like the start of its day.
namespace DueDate {

// The moment the task falls due: the moment the clock shows the minutes on that day, or the
// start of the following day when there are no minutes (a due without a time lasts the whole
// day). On a day when the clock changes the minutes are read off the clock, not counted from
// midnight: 03:30 is 03:30 also on the day that skips from 02:00 to 03:00. A time the day skips
// falls due when the clock jumps past it; one the day has twice, at the first.
Moment moment(Moment due, std::optional<int> minutes);
// The same for a day already found (Cal::day() of the due day), for callers that go through
// many tasks.
Moment moment(const Interval& day, std::optional<int> minutes);

// The due moment is at or before `now`.
bool isOverdue(Moment due, std::optional<int> minutes, Moment now);

// The colour role of a due caption; the views map it onto their theme.
enum class Tint {
    Red,       // the due moment has passed (the system red)
    Accent,    // due later today
    Secondary, // any other day (the secondary foreground)
};
Tint color(Moment due, std::optional<int> minutes, Moment now);

// "Сегодня", "Завтра" or the day and short month ("5 мар."), followed by a space and "14:30"
// when there are minutes, in the language. No word for yesterday.
QString text(const AppLanguage& language, Moment due, std::optional<int> minutes, Moment now);

// The start of the day that a time of day chosen without a day refers to: today while the
// time is still ahead of `now`, else tomorrow. The due picker's rule.
Moment dayForTime(int minutes, Moment now);

} // namespace DueDate
