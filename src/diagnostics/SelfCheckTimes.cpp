// The second half's model and store groups: the arithmetic of the time fields, and closed
// months (with a picture of the entry editor on a closed entry). Both work around one fixed
// moment, 10 March 2026 at 14:00 on the calendar.

#include "diagnostics/SelfCheck.h"
#include "journal/EntryEditor.h"
#include "model/Cal.h"
#include "model/EntryTimes.h"
#include "platform/Settings.h"
#include "store/Store.h"

namespace SelfCheck {

namespace {

// May be empty; callers then report it as missing and fail their checks.
std::optional<Moment> fixedMoment()
{
    return Cal::date(2026, 3, 10, 14, 0);
}

// A finished entry titled "т" with no project, running from start to end.
Entry valueEntry(Moment start, Moment end)
{
    return finished(QStringLiteral("т"), std::nullopt, start, end);
}

} // namespace

// Checks parsing of typed times, then moving an entry's end, start and day around the fixed moment
// while keeping how many days it spans.
void timeFields(Context& c)
{
    struct Parse {
        const char* text;
        std::optional<int> minutes;
    };
    // True only if each text parses to its expected minutes, with an empty expectation meaning the
    // text is rejected: "9.15" gives 9 × 60 + 15 = 555.
    const auto parses = [](std::initializer_list<Parse> cases) {
        for (const Parse& p : cases)
            if (EntryTimes::parse(QString::fromUtf8(p.text)) != p.minutes) return false;
        return true;
    };
    c.check(QStringLiteral("время: 14:30, 1430, 930, 9, 9.15"),
            parses({{"14:30", 870}, {"1430", 870}, {"930", 570}, {"9", 540}, {"9.15", 555}}));
    c.check(QStringLiteral("время: мусор не проходит"), parses({{"25:00", std::nullopt},
                                                                {"abc", std::nullopt},
                                                                {"", std::nullopt},
                                                                {"12:75", std::nullopt}}));

    const std::optional<Moment> fixed = fixedMoment();
    // Reported as missing, but the checks below still run and fail.
    if (!fixed) c.check.missing(QStringLiteral("10 марта 2026, 14:00"));
    std::optional<Entry> moved;
    // An entry from 14:00 to 15:00 gets its end set to 01:00, which is before the start, so the
    // end moves to the next day: 11 hours, 39600 s.
    if (fixed) moved = EntryTimes::settingEnd(valueEntry(*fixed, *fixed + 3600), 60);
    c.check(QStringLiteral("конец раньше начала: следующий день"),
            moved && EntryTimes::dayOffset(*moved) == 1 && moved->duration(*fixed) == 39600);

    // Moving the start to 00:30, before the 01:00 end, puts both back on one day.
    c.check(QStringLiteral("сдвиг начала возвращает конец в тот же день"),
            moved && EntryTimes::dayOffset(EntryTimes::settingStart(*moved, 30)) == 0);

    const std::optional<Moment> fifteenth = fixed ? Cal::addDays(*fixed, 5) : std::nullopt;
    bool ok = false;
    if (moved && fifteenth) {
        // Moving the entry to 15 March must keep its 11-hour length and put its start on day 15.
        const Entry other = EntryTimes::settingDay(*moved, *fifteenth);
        ok =
            other.duration(*fixed) == moved->duration(*fixed) && Cal::fields(other.start).day == 15;
    }
    c.check(QStringLiteral("другой день: длина записи та же"), ok);

    // Two days on, at 16:00.
    const std::optional<Moment> twoDaysOn =
        fixed ? Cal::atClock(*fixed, 2, 16, 0, 0) : std::nullopt;
    // An entry from 10 March 14:00 to 12 March 16:00 whose start moves to 10:00 must still end two
    // days later.
    c.check(QStringLiteral("запись на двое суток сохраняет дни при сдвиге начала"),
            fixed && twoDaysOn &&
                EntryTimes::dayOffset(
                    EntryTimes::settingStart(valueEntry(*fixed, *twoDaysOn), 600)) == 2);
}

// Stores an entry in March 2026 and closes everything before the month's end. It checks that the
// entry counts as closed, that edits, deletion, notes and new entries in the month are ignored,
// and that reopening allows deletion again. When the fixed moment is missing, every labelled check
// fails instead.
void closedMonth(Context& c)
{
    Store& store = c.store;
    const std::optional<Moment> fixed = fixedMoment();
    if (!fixed) {
        c.check.missing(QStringLiteral("10 марта 2026, 14:00"));
        // Each label fails explicitly, so a missing moment shows up as four failures, not as
        // silence.
        for (const char* label :
             {"закрытый месяц: запись закрыта", "закрытый месяц: не меняется и не удаляется",
              "закрытый месяц: новую запись не добавить", "открытый месяц: снова можно менять"})
            c.check(QString::fromUtf8(label), false);
        return;
    }
    const Interval month = Cal::month(*fixed);
    const Entry closed = finished(QStringLiteral("Закрытая"), std::nullopt, *fixed, *fixed + 3600);
    store.upsert(closed);
    const bool stored = store.contains(closed.id);
    if (!stored) c.check.missing(QStringLiteral("запись «Закрытая»"));
    setExtra(c, Extra::closeMonths, true);
    // Locks everything before the end of March, so the whole month is closed.
    store.setLockedBefore(month.end);

    c.check(QStringLiteral("закрытый месяц: запись закрыта"),
            stored && store.isClosed(closed) && store.isMonthClosed(month));

    // An edit, a delete and a note on the closed entry; the check expects all three to leave it
    // unchanged.
    Entry changed = closed;
    changed.title = QStringLiteral("Другой");
    store.upsert(changed);
    store.deleteEntries({closed.id});
    store.setNote(QStringLiteral("нет"), closed.id);
    const std::optional<Entry> after = store.entry(closed.id);
    c.check(QStringLiteral("закрытый месяц: не меняется и не удаляется"),
            stored && after && after->title == QStringLiteral("Закрытая") && after->note.isEmpty());

    // From 9 March, 14:00, wholly inside the closed month.
    const Moment dayBefore = Cal::addDays(*fixed, -1).value_or(month.start);
    // Falls back to the month's start if the day arithmetic fails, so the entry still lies inside
    // March.
    const Entry fresh = finished(QStringLiteral("Новая"), std::nullopt, dayBefore, *fixed);
    store.upsert(fresh);
    c.check(QStringLiteral("закрытый месяц: новую запись не добавить"), !store.entry(fresh.id));

    // The entry editor on the closed entry, as it was made.
    hosted(c, new EntryEditor(store, closed, false, false, nullptr), QSize(430, 460),
           QStringLiteral("form-entry-closed"), 0.6);

    // Moving the lock back to the month's start reopens March, so the delete must now take effect.
    store.setLockedBefore(month.start);
    store.deleteEntries({closed.id});
    c.check(QStringLiteral("открытый месяц: снова можно менять"),
            stored && !store.entry(closed.id));

    setExtra(c, Extra::closeMonths, false);
    // Removes the entry in case the delete above left it in the store.
    store.eraseEntry(closed.id);
}

} // namespace SelfCheck
