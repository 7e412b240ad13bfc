#pragma once

#include "model/Entry.h"
#include "platform/Moment.h"

#include <QString>
#include <optional>

// Editing an entry's times as times of day and days, as the editors show them. Minutes after
// midnight run from 0 to 1439 (values outside are held at those ends). Every built moment is a
// wall time on a calendar day of Cal: a time inside a spring-forward gap becomes the first
// moment after the gap, a time in the repeated autumn hour its first occurrence. Pure: only
// `start` and `end` of a returned entry can differ from the given one.
namespace EntryTimes {

// A typed time of day: "14:30", "1430", "930", "9", "9.15", "9,15", "9-15", "9 15", "+9:15".
// Absent when the text is not a time.
std::optional<int> parse(const QString& text);

// Hour × 60 + minute of the moment in the calendar; seconds dropped.
int minutes(Moment date);

// The clock time `minutes` (second 0) on the entry's start day, or on the next day when it is
// earlier than the start's own time of day.
Moment moment(const Entry& entry, int minutes);

// The start moved to `minutes` on its own day; a finished entry's end keeps its clock time and
// lies on the start's day or the next (an end two or more days on keeps its day count).
Entry settingStart(const Entry& entry, int minutes);
// The end at `minutes`, within the 24 hours after the start. A running entry is unchanged.
Entry settingEnd(const Entry& entry, int minutes);
// The entry moved to the day of `day`, keeping its clock times and its day offset.
Entry settingDay(const Entry& entry, Moment day);
// The clock time (hour, minute, second) of `date` on the day of `day`.
Moment moveDay(Moment date, Moment day);
// Whole calendar days from the start's day to the end's day; 0 while the entry runs.
int dayOffset(const Entry& entry);

} // namespace EntryTimes
