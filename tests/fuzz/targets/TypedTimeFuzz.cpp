// Fuzzes the typed-time reader with any text, and the entry time editing with any moments
// (also NaN, infinities and far dates) and any minutes.
#include "FuzzInput.h"

#include "model/EntryTimes.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t mode = input.byte();

    if (mode & 1) {
        // Entry editing: two moments, minutes and a day.
        Entry entry;
        entry.start = Moment(input.number());
        if (mode & 2) entry.end = Moment(input.number());
        int minutes = 0;
        for (int i = 0; i < 4; ++i)
            minutes = int(unsigned(minutes) << 8 | input.byte());
        const Moment day(input.number());

        const Entry started = EntryTimes::settingStart(entry, minutes);
        const Entry ended = EntryTimes::settingEnd(entry, minutes);
        const Entry moved = EntryTimes::settingDay(entry, day);
        EntryTimes::moveDay(entry.start, day);
        const int m = EntryTimes::minutes(entry.start);
        FUZZ_CHECK(m >= 0 && m <= 1439);
        FUZZ_CHECK(started.end.has_value() == entry.end.has_value());
        FUZZ_CHECK(moved.end.has_value() == entry.end.has_value());
        FUZZ_CHECK(EntryTimes::dayOffset(started) >= 0 || EntryTimes::dayOffset(entry) < 0);
        // Ordinary moments: an edited end lies within about a day after the start.
        const bool ordinary = std::fabs(entry.start.secs) < 1e11;
        if (ordinary && entry.end) {
            const double length = *ended.end - ended.start;
            // An end in the repeated autumn hour takes its first occurrence, which can lie
            // up to an hour before a start in the second one.
            FUZZ_CHECK(length > -3660.0 && length < 86400.0 + 3 * 3600.0);
        }
        if (!entry.end) {
            // A running entry's end cannot be set (compared bit for bit: NaN is a value here).
            FUZZ_CHECK(!ended.end);
            FUZZ_CHECK(std::memcmp(&ended.start.secs, &entry.start.secs, sizeof(double)) == 0);
        }
        return 0;
    }

    const QString text = input.text(mode & 2);
    const std::optional<int> minutes = EntryTimes::parse(text);
    if (minutes) {
        FUZZ_CHECK(*minutes >= 0 && *minutes <= 1439);
        // The display form reads back as the same time.
        const QString shown = QString::asprintf("%02d:%02d", *minutes / 60, *minutes % 60);
        FUZZ_CHECK(EntryTimes::parse(shown) == minutes);
    }
    return 0;
}
