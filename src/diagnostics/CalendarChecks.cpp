/*
 * Builds sample entries on a given day and checks calendar behaviour against them, returning one
 * labelled pass/fail line per check in a fixed order. Placement checks go through
 * CalendarMath::place, drag permission through canDrag, edge and move drags through apply, and
 * grab zones through DayGridMath::grab. The caller prints the lines; nothing here touches a store
 * or a window.
 */
#include "diagnostics/CoreChecks.h"

#include "journal/core/CalendarMath.h"
#include "journal/core/DayGridMath.h"

#include <utility>

namespace {

using Kind = CalendarDrag::Kind;

Entry fixture(const QString& title, Moment start, std::optional<Moment> end)
{
    // Only title, start and end are set; every other field keeps Entry's default.
    Entry e;
    e.title = title;
    e.start = start;
    e.end = end;
    return e;
}

// The column and column count of the entry's placement; (-1, -1) when it has none.
std::pair<int, int> spot(const QList<CalendarPlacement>& placements, const Entry& e)
{
    // Matches by id and returns the first placement found.
    for (const CalendarPlacement& p : placements)
        if (p.id() == e.id) return {p.column, p.columns};
    return {-1, -1};
}

} // namespace

QList<CheckLine> CoreChecks::calendar(const Interval& day)
{
    const Moment d = day.start;
    // Hours from the day's start in seconds: at(9.5) is the start plus 34200.
    auto at = [d](double hours) { return d + hours * 3600.0; };
    const Entry a = fixture(QStringLiteral("А"), at(9), at(11));
    const Entry b = fixture(QStringLiteral("Б"), at(10), at(12));
    const Entry v = fixture(QStringLiteral("В"), at(11), at(13));
    const Entry g = fixture(QStringLiteral("Г"), at(14), at(15));
    // From 23:00 the evening before to 01:00, so it crosses midnight into the day.
    const Entry night = fixture(QStringLiteral("Ночь"), at(-1), at(1));
    const Entry running = fixture(QStringLiteral("Идёт"), at(9), std::nullopt);

    QList<CheckLine> out;
    auto check = [&out](const QString& label, bool ok) { out.append(CheckLine{label, ok}); };
    // Every drag check acts on entry А, 9:00 to 11:00, with the given minutes.
    auto drag = [&](Kind kind, double minutes) {
        return CalendarMath::apply(CalendarDrag{a.id, kind, minutes}, a, day);
    };

    // Given out of order on purpose of the check: А 9 to 11 and Б 10 to 12 overlap and split into
    // two columns; В starts at 11 when А ends and reuses column 0; Г stands alone at full width.
    const QList<CalendarPlacement> p = CalendarMath::place({g, v, b, a}, day, at(20));
    check(QStringLiteral("наложение: А и Б рядом"),
          spot(p, a) == std::pair(0, 2) && spot(p, b) == std::pair(1, 2));
    check(QStringLiteral("В занимает освободившуюся колонку"), spot(p, v) == std::pair(0, 2));
    check(QStringLiteral("отдельная запись на всю ширину"), spot(p, g) == std::pair(0, 1));

    const QList<CalendarPlacement> cut = CalendarMath::place({night}, day, at(20));
    check(QStringLiteral("запись через полночь обрезана днём"),
          !cut.isEmpty() && cut.first().start == day.start && cut.first().end == at(1));
    check(QStringLiteral("её нельзя таскать"), !CalendarMath::canDrag(night, day));
    check(QStringLiteral("идущую нельзя таскать"), !CalendarMath::canDrag(running, day));
    // A running entry with "now" at 10:00 is drawn 9:00 to 10:00.
    const QList<CalendarPlacement> live = CalendarMath::place({running}, day, at(10));
    check(QStringLiteral("идущая тянется до текущего момента"),
          !live.isEmpty() && live.first().end == at(10));

    check(QStringLiteral("сдвиг кратен пяти минутам"),
          drag(Kind::move, 62).start == at(10) && drag(Kind::move, 63).start == at(10) + 300.0);
    // -33 snaps to -35, moving А to 8:25 to 10:25, still 7200 s long.
    const Entry back = drag(Kind::move, -33);
    check(QStringLiteral("сдвиг не меняет длину"), back.end && *back.end - back.start == 7200.0);
    // A move of -2000 minutes clamps the start to the day's start; +2000 clamps the end to the
    // day's end.
    check(QStringLiteral("сдвиг не выходит за начало дня"),
          drag(Kind::move, -2000).start == day.start);
    check(QStringLiteral("сдвиг не выходит за конец дня"), drag(Kind::move, 2000).end == day.end);
    const Entry top = drag(Kind::top, 30);
    // The top edge moved by +30 minutes starts at 9:30 and keeps the 11:00 end.
    check(QStringLiteral("верхний край"), top.start == at(9.5) && top.end == at(11));
    // Pushing the top past the bottom stops five minutes short: 10:55.
    check(QStringLiteral("верхний край не заходит за нижний"),
          drag(Kind::top, 500).start == at(11) - 300.0);
    const Entry bottom = drag(Kind::bottom, -30);
    check(QStringLiteral("нижний край"), bottom.end == at(10.5) && bottom.start == at(9));
    // Pulling the bottom past the top likewise stops at 9:05.
    check(QStringLiteral("нижний край не заходит за верхний"),
          drag(Kind::bottom, -500).end == at(9) + 300.0);

    // A block 90 pt tall (two and a half hours at 36 pt per hour) has both grab zones; a
    // block under 24 pt has no top zone and one under 12 pt none at all.
    using DayGridMath::grab;
    // The first argument is the point within the block, the second its height: 1.8 pt from either
    // edge of a 90 pt block grabs that edge, 36 pt grabs the middle.
    check(QStringLiteral("за что схватили"), grab(1.8, 90) == Kind::top &&
                                                 grab(90 - 1.8, 90) == Kind::bottom &&
                                                 grab(36, 90) == Kind::move);
    // A 20 pt block grabs as a move even near its top, and an 11 pt block at 0, its middle and its
    // bottom edge alike.
    check(QStringLiteral("низкую запись можно двигать"),
          grab(7, 20) == Kind::move && grab(0, 11) == Kind::move && grab(5.5, 11) == Kind::move &&
              grab(11, 11) == Kind::move);
    return out;
}
