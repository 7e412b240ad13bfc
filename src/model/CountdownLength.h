#pragma once

#include <QString>
#include <optional>

// The countdown length typed into the notch's custom-timer row: whole minutes ("45") or hours
// and minutes ("1:30"), from 1 minute to 12 hours.
namespace CountdownLength {

constexpr int minMinutes = 1;
constexpr int maxMinutes = 720;

// The minutes the text stands for, or none when it is not a length of 1 to 720 minutes. The
// text is trimmed first; "h:mm" needs both parts (the minutes 0 to 59), anything else must be a
// whole decimal number with an optional sign.
std::optional<int> parseMinutes(const QString& text);

} // namespace CountdownLength
