/*
 * Reads typed clock times and moves an entry's start, end or day through the shared calendar,
 * placing the end on a later day when its clock time falls before the start's. place() is the
 * common step, falling back to a day's start when the calendar cannot form a time.
 */
#include "model/EntryTimes.h"

#include "model/Cal.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// 1439, the minute of 23:59.
constexpr int kLastMinute = 24 * 60 - 1;

int clampMinutes(int m)
{
    return std::clamp(m, 0, kLastMinute);
}

// The clock time `minutes`:`second` on the day `days` days after the day of `ref`. When the
// calendar cannot form it, the start of that day, else the start of the reference day.
Moment place(Moment ref, int days, int minutes, int second)
{
    // Minute 1500 clamps to 1439, so the time is 23:59.
    minutes = clampMinutes(minutes);
    if (const auto placed = Cal::atClock(ref, days, minutes / 60, minutes % 60, second))
        return *placed;
    if (const auto day = Cal::atClock(ref, days, 0, 0, 0)) return *day;
    return Cal::startOfDay(ref);
}

int secondOf(Moment m)
{
    return Cal::fields(m).second;
}

bool isSeparator(QChar c)
{
    return c == u':' || c == u'.' || c == u',' || c == u'-' || c == u' ';
}

bool allAsciiDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A piece read as a decimal number of ASCII digits, optionally after "+".
std::optional<qint64> readNumber(const QString& piece)
{
    // The sign is refused here, so "-5" does not read as a number.
    if (piece.startsWith(u'-')) return std::nullopt;
    qint64 v = 0;
    if (!tav::Text::parseAsciiInt(piece, v)) return std::nullopt;
    return v;
}

} // namespace

std::optional<int> EntryTimes::parse(const QString& text)
{
    const QString trimmed = tav::Text::trimmed(text);
    if (trimmed.isEmpty()) return std::nullopt;

    // Splits on any separator; runs of separators make no empty pieces, so "9::30" reads as 9 and
    // 30. The loop goes one past the end to flush the last piece.
    QStringList pieces;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        if (i == trimmed.size() || isSeparator(trimmed.at(i))) {
            if (i > begin) pieces.append(trimmed.mid(begin, i - begin));
            begin = i + 1;
        }
    }

    std::optional<qint64> hours;
    std::optional<qint64> mins;
    if (pieces.size() == 1) {
        // Digits only: H, HH, HMM or HHMM. Number characters of other scripts do not read.
        const QString& piece = pieces.first();
        if (!allAsciiDigits(piece)) return std::nullopt;
        switch (piece.size()) {
        case 1:
        case 2:
            hours = readNumber(piece);
            mins = 0;
            break;
        // "930" and "0930" both give 9:30; "2400" gives hour 24 and is refused below.
        case 3:
            hours = readNumber(piece.left(1));
            mins = readNumber(piece.right(2));
            break;
        case 4:
            hours = readNumber(piece.left(2));
            mins = readNumber(piece.right(2));
            break;
        default:
            return std::nullopt;
        }
    } else if (pieces.size() == 2) {
        hours = readNumber(pieces.at(0));
        mins = readNumber(pieces.at(1));
    } else {
        return std::nullopt;
    }
    if (!hours || !mins || *hours < 0 || *hours > 23 || *mins < 0 || *mins > 59)
        return std::nullopt;
    return int(*hours * 60 + *mins);
}

int EntryTimes::minutes(Moment date)
{
    const Cal::Fields f = Cal::fields(date);
    return f.hour * 60 + f.minute;
}

Moment EntryTimes::moment(const Entry& entry, int minutes)
{
    minutes = clampMinutes(minutes);
    // A time earlier than the start's clock goes to the next day: start 22:00, minutes 60 gives
    // 01:00 the day after.
    const int days = minutes < EntryTimes::minutes(entry.start) ? 1 : 0;
    return place(entry.start, days, minutes, 0);
}

Entry EntryTimes::settingStart(const Entry& entry, int minutes)
{
    minutes = clampMinutes(minutes);
    const int offset = dayOffset(entry);
    Entry out = entry;
    out.start = place(entry.start, 0, minutes, 0);
    if (!entry.end) return out;
    const Moment end = *entry.end;
    const int endMinutes = EntryTimes::minutes(end);
    // An end already two or more days on keeps that offset; otherwise it moves to the next day
    // only when its clock is earlier. Start 09:00, end 17:00, new start 18:00 gives 17:00 the next
    // day.
    const int days = offset >= 2 ? offset : (endMinutes < minutes ? 1 : 0);
    // The end keeps its second; the new start's second is 0.
    out.end = place(out.start, days, endMinutes, secondOf(end));
    return out;
}

Entry EntryTimes::settingEnd(const Entry& entry, int minutes)
{
    // A running entry has no end to set and is returned unchanged.
    if (!entry.end) return entry;
    Entry out = entry;
    out.end = moment(entry, minutes);
    return out;
}

Entry EntryTimes::settingDay(const Entry& entry, Moment day)
{
    const int offset = dayOffset(entry);
    Entry out = entry;
    out.start = moveDay(entry.start, day);
    if (!entry.end) return out;
    const Moment end = *entry.end;
    // The end keeps its calendar-day distance from the start.
    out.end = place(out.start, offset, EntryTimes::minutes(end), secondOf(end));
    return out;
}

Moment EntryTimes::moveDay(Moment date, Moment day)
{
    return place(day, 0, minutes(date), secondOf(date));
}

int EntryTimes::dayOffset(const Entry& entry)
{
    if (!entry.end) return 0;
    // Counts calendar days, not 24-hour spans: 23:00 to 01:00 the next day is 1.
    return int(Cal::daysBetween(entry.start, *entry.end));
}
