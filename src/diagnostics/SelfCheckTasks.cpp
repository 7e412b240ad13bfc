// The task groups: due days and times, due reminders, the priority chosen when adding, and
// completing and clearing tasks.
//
// Times of day are made from calendar components, and the 10:00 due moment is asked of the due
// rule itself, so that the checks hold at any hour and on the days the clocks change.

#include "diagnostics/SelfCheck.h"
#include "diagnostics/SelfCheckJson.h"
#include "kit/MiniCalendar.h"
#include "model/Cal.h"
#include "store/DueDate.h"
#include "store/Store.h"

namespace SelfCheck {

namespace {

// Two optionals match when both are empty, or when both hold equal moments; a set value never
// matches an empty one.
bool dayIs(const std::optional<Moment>& a, const std::optional<Moment>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// Splits minutes since midnight into hours and minutes, zero-padded: 870 gives 14 and 30, so
// "14:30"; 1500 would give "25:00", since hours are not wrapped.
QString hhmm(int minutes)
{
    return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

} // namespace

// Runs the due-date checks in order against the shared store, tidying up after each part. New
// tasks are expected to get the day's start as due, with plain and with smart input. The month
// grid is checked for February and May 2027. A due time is then set on the fixture task,
// round-tripped through JSON and cleared. Last come the overdue and time-without-day rules around
// 10:00.
void dueDates(Context& c)
{
    Store& store = c.store;
    const Moment day = Cal::startOfDay(c.now);
    // 600 minutes after midnight, that is 10:00.
    const Moment ten = DueDate::moment(day, 600);
    // May be empty; the check that uses it then fails instead of reading it.
    const std::optional<Moment> next = Cal::addDays(day, 1);

    // The third argument is the run's moment, yet the check expects the stored due to equal the
    // start of that day.
    store.addTask(QStringLiteral("Со сроком"), std::nullopt, c.now);
    std::optional<TodoTask> t = needTask(c, QStringLiteral("Со сроком"));
    c.check(QStringLiteral("новая задача сразу со сроком"), t && dayIs(t->due, day));

    // The same expectation must hold when titles go through smart input.
    setExtra(c, Extra::smartInput, true);
    store.addTask(QStringLiteral("Умная со сроком"), std::nullopt, c.now);
    t = needTask(c, QStringLiteral("Умная со сроком"));
    c.check(QStringLiteral("срок и в умном вводе"), t && dayIs(t->due, day));

    setExtra(c, Extra::smartInput, false);
    // "Умная со сроком" ends with "со сроком", but "Со сроком" starts with a capital letter and
    // endsWith is case-sensitive, so it needs the equality test.
    removeTasks(store, [](const TodoTask& x) {
        return x.title.endsWith(QStringLiteral("со сроком")) ||
               x.title == QStringLiteral("Со сроком");
    });
    // Drops any pending undo offer, so later groups that test undoOffer start without one.
    store.setUndoOffer(std::nullopt);
    bool ok = false;
    // The February grid must be whole weeks, at least 28 cells long, and its first cell must have
    // weekday field 1; exactly 28 of its days must fall in February, because 2027 is not a leap
    // year.
    if (const std::optional<Moment> february = Cal::date(2027, 2, 15)) {
        const QList<Moment> days = MonthGrid::days(*february);
        const Cal::Fields month = Cal::fields(*february);
        // Cells taken from the neighbouring months are padding, so only those in the same year and
        // month are counted.
        const auto inMonth = std::count_if(days.cbegin(), days.cend(), [&](Moment d) {
            const Cal::Fields f = Cal::fields(d);
            return f.year == month.year && f.month == month.month;
        });
        ok = days.size() % 7 == 0 && days.size() >= 28 && Cal::fields(days.first()).weekday == 1 &&
             inMonth == 28;
    }
    c.check(QStringLiteral("календарь: февраль 2027"), ok);

    // May 2027 is expected to need six rows of seven, 42 cells.
    const std::optional<Moment> may = Cal::date(2027, 5, 15);
    c.check(QStringLiteral("календарь: шесть недель в мае 2027"),
            may && MonthGrid::days(*may).size() == 42);

    // Relies on a task titled "Д" already in the store; without it d stays empty and the time
    // checks below fail.
    const std::optional<TodoTask> d = needTask(c, QStringLiteral("Д"));
    std::optional<TodoTask> dTimed;
    if (d) {
        // 870 minutes is 14:30; the day given is the run's moment.
        store.setDue(c.now, 870, d->id);
        dTimed = store.task(d->id);
    }
    // The stored minutes, the hhmm format and the due text shown to the user must all agree on
    // 14:30.
    c.check(QStringLiteral("срок со временем"),
            dTimed && dTimed->dueMinutes == 870 && hhmm(870) == QLatin1String("14:30") &&
                DueDate::text(store.language(), c.now, 870, store.now())
                    .endsWith(QLatin1String("14:30")));

    std::optional<TodoTask> back;
    // Encoding and decoding must keep dueMinutes.
    if (dTimed) back = JsonForm::decoded<TodoTask>(JsonForm::encoded(*dTimed));
    c.check(QStringLiteral("время сохраняется"), back && back->dueMinutes == 870);

    // A task as the first versions wrote it: no due time and none of the later fields.
    const std::optional<TodoTask> old = JsonForm::decoded<TodoTask>(
        QStringLiteral(
            R"({"id":"44444444-4444-4444-4444-444444444444","title":"Старая","done":false,"created":0,"priority":0})")
            .toUtf8());
    // The old record has no dueMinutes key; decoding must leave it empty and keep the title.
    c.check(QStringLiteral("старая задача без времени читается"),
            old && !old->dueMinutes && old->title == QStringLiteral("Старая"));

    ok = false;
    if (d) {
        // Clearing the day clears the time too; if the task no longer exists, the check also
        // passes.
        store.setDue(std::nullopt, std::nullopt, d->id);
        const std::optional<TodoTask> cleared = store.task(d->id);
        ok = !cleared || !cleared->dueMinutes;
    }
    c.check(QStringLiteral("без срока нет и времени"), ok);

    // Moments count in seconds here: with a due time of 10:00, 10:01 is overdue and 09:59 is not.
    c.check(QStringLiteral("прошедшее время сегодня просрочено"),
            DueDate::isOverdue(day, 600, ten + 60) && !DueDate::isOverdue(day, 600, ten - 60));

    // 23:00 on the run's day and 01:00 the next day, both built from calendar fields.
    const std::optional<Moment> eleven = Cal::atClock(c.now, 0, 23, 0, 0);
    const std::optional<Moment> oneNext = Cal::atClock(c.now, 1, 1, 0, 0);
    // A due day without a time stays on time until the day ends, so 23:00 is not overdue and 01:00
    // the next morning is.
    c.check(QStringLiteral("срок без времени идёт до конца дня"),
            eleven && oneNext && !DueDate::isOverdue(day, std::nullopt, *eleven) &&
                DueDate::isOverdue(day, std::nullopt, *oneNext));

    // At 10:00, a time of 11:00 is still ahead, so it lands today; 09:00 has passed, so it lands
    // tomorrow.
    c.check(QStringLiteral("время без дня: сегодня или завтра"),
            next && DueDate::dayForTime(660, ten) == day && DueDate::dayForTime(540, ten) == *next);

    // The fourth argument is a due time in minutes; 600 is 10:00.
    store.addTask(QStringLiteral("Со временем"), std::nullopt, c.now, 600);
    t = needTask(c, QStringLiteral("Со временем"));
    c.check(QStringLiteral("новая задача со временем"), t && t->dueMinutes == 600);

    // Removes the task so it does not stay in the shared store for later groups.
    removeTasks(store, [](const TodoTask& x) { return x.title == QStringLiteral("Со временем"); });
}

// Checks the reminder window of one task due at 10:00. It expects no reminder while the due-dates
// extra is off or a second early, and a reminder from 10:00 to 299 s after but none at 301 s.
// After marking, nothing comes until the time changes, and a task without a time or done gets
// none. Snoozing is checked within the day and across midnight.
void dueReminders(Context& c)
{
    Store& store = c.store;
    const Moment day = Cal::startOfDay(c.now);
    // 10:00 of the run's day as the due rule counts it.
    const Moment ten = DueDate::moment(day, 600);
    const std::optional<Moment> next = Cal::addDays(day, 1);
    // 23:54 on the run's day, so a 15-minute snooze crosses midnight into 00:09.
    const std::optional<Moment> lateEvening = Cal::atClock(c.now, 0, 23, 54, 0);

    // Removes tasks with this title left in the store, so the lookup below finds the one added
    // next.
    removeTasks(store, [](const TodoTask& x) { return x.title == QStringLiteral("Напомни"); });
    store.addTask(QStringLiteral("Напомни"));
    const std::optional<TodoTask> r = needTask(c, QStringLiteral("Напомни"));
    // The extra is switched off before the due time is set, so the first check sees the feature
    // disabled.
    setExtra(c, Extra::dueDates, false);
    if (r) store.setDue(ten, 600, r->id);

    // True only when the store's due-now task is this very task, not just any task.
    const auto remindedAt = [&](Moment at) {
        const std::optional<TodoTask> due = store.taskDueNow(at);
        return r && due && due->id == r->id;
    };
    // Requires r, so a missing fixture fails the "nothing" checks too instead of passing them.
    const auto nothingAt = [&](Moment at) { return r && !store.taskDueNow(at); };

    c.check(QStringLiteral("срок выключен: не напоминаем"), nothingAt(ten));
    setExtra(c, Extra::dueDates, true);
    c.check(QStringLiteral("рано не напоминаем"), nothingAt(ten - 1));
    c.check(QStringLiteral("время наступило"), remindedAt(ten));
    // The window edges are 299 s (reminded) and 301 s (not reminded); exactly 300 s is not probed.
    c.check(QStringLiteral("пять минут ещё напоминаем"), remindedAt(ten + 299));
    c.check(QStringLiteral("позже не напоминаем"), nothingAt(ten + 301));

    // Marks the current time as reminded, so the same due time does not remind a second time.
    if (r) store.markDueReminded(r->id);
    c.check(QStringLiteral("дважды не напоминаем"), nothingAt(ten + 1));

    // 630 is 10:30 and ten + 1800 is 10:30, so the changed time must remind again despite the
    // earlier mark.
    if (r) store.setDue(ten, 630, r->id);
    c.check(QStringLiteral("новое время напомнит снова"), remindedAt(ten + 1800));

    // Keeps the day and drops the time; a day alone never reminds.
    if (r) store.setDue(ten, std::nullopt, r->id);
    c.check(QStringLiteral("без времени не напоминаем"), nothingAt(ten + 1800));

    std::optional<TodoTask> snoozed;
    if (r) {
        // Resets to 10:00, then snoozes 15 minutes at 10:02: 600 + 2 + 15 = 617, so the snooze
        // counts from the moment given, not from the due time.
        store.setDue(ten, 600, r->id);
        store.snoozeDue(r->id, 15, ten + 120);
        snoozed = store.task(r->id);
    }
    c.check(QStringLiteral("отложено на 15 минут"), snoozed && snoozed->dueMinutes == 617 &&
                                                        snoozed->due &&
                                                        Cal::sameDay(*snoozed->due, ten));

    snoozed.reset();
    if (r && lateEvening) {
        // From 23:54, 15 minutes gives 00:09 the next day: due moves to next and dueMinutes
        // becomes 9.
        store.snoozeDue(r->id, 15, *lateEvening);
        snoozed = store.task(r->id);
    }
    c.check(QStringLiteral("откладывание через полночь"),
            snoozed && next && dayIs(snoozed->due, next) && snoozed->dueMinutes == 9);

    if (r) store.toggleTask(r->id);
    c.check(QStringLiteral("выполненной не напоминаем"), nothingAt(ten));

    // Removes the task and its undo offer so later groups start clean.
    if (r) removeTasks(store, [&](const TodoTask& x) { return x.id == r->id; });
    store.setUndoOffer(std::nullopt);
}

// Checks the priority and emoji chosen when adding, with marks in the title taking precedence over
// the choice. It then checks that completing a task offers undo and undo reopens it, while
// reopening offers none. Last, clearing done tasks keeps open ones, undo restores the earlier
// order, and clearing with nothing done offers no undo.
void priorityAndClearing(Context& c)
{
    Store& store = c.store;
    const QString phone = QStringLiteral("📞");

    // The fifth argument is the chosen priority and the sixth the emoji.
    store.addTask(QStringLiteral("С выбором"), std::nullopt, std::nullopt, std::nullopt, 2, phone);
    std::optional<TodoTask> t = needTask(c, QStringLiteral("С выбором"));
    c.check(QStringLiteral("новая задача с выбором"), t && t->priority == 2 && t->emoji == phone);

    // "!!!" in the text beats the chosen 1 and gives priority 3; the marks are stripped, so the
    // task is looked up by the bare title.
    store.addTask(QStringLiteral("!!! Знаки важнее"), std::nullopt, std::nullopt, std::nullopt, 1);
    t = needTask(c, QStringLiteral("Знаки важнее"));
    c.check(QStringLiteral("знаки в тексте важнее выбранного"), t && t->priority == 3);

    // Smart input must still keep the chosen priority and emoji.
    setExtra(c, Extra::smartInput, true);
    store.addTask(QStringLiteral("Умная с выбором"), std::nullopt, std::nullopt, std::nullopt, 2,
                  phone);
    t = needTask(c, QStringLiteral("Умная с выбором"));
    c.check(QStringLiteral("выбор работает и с умным вводом"),
            t && t->priority == 2 && t->emoji == phone);

    setExtra(c, Extra::smartInput, false);
    removeTasks(store, [](const TodoTask& x) {
        return x.title == QStringLiteral("С выбором") ||
               x.title == QStringLiteral("Знаки важнее") ||
               x.title == QStringLiteral("Умная с выбором");
    });
    store.addTask(QStringLiteral("Завершу"));
    const std::optional<TodoTask> f = needTask(c, QStringLiteral("Завершу"));
    // Re-reads the open list on each call, so it reflects the latest toggle or undo.
    const auto isOpen = [&] {
        const QList<TodoTask> open = store.openTasks();
        return f && std::any_of(open.cbegin(), open.cend(),
                                [&](const TodoTask& x) { return x.id == f->id; });
    };
    // Drops earlier offers so the next check sees only the one made by completing the task.
    store.setUndoOffer(std::nullopt);
    if (f) store.toggleTask(f->id);
    c.check(QStringLiteral("завершение можно отменить"),
            f && !isOpen() && store.undoOffer().has_value());

    // Undo must reopen the task and use up the offer.
    if (f) store.performUndo();
    c.check(QStringLiteral("задача вернулась в список"), isOpen() && !store.undoOffer());

    // Completes the task, drops that offer, then reopens it: reopening a done task must not make
    // an offer of its own.
    if (f) {
        store.toggleTask(f->id);
        store.setUndoOffer(std::nullopt);
        store.toggleTask(f->id);
    }
    c.check(QStringLiteral("возврат выполненной отмену не предлагает"),
            f && !store.undoOffer() && isOpen());

    if (f) removeTasks(store, [&](const TodoTask& x) { return x.id == f->id; });
    // Interleaves kept and done tasks, so the undo check can tell whether the original order came
    // back.
    for (const char* title : {"Держу 1", "Готова 1", "Держу 2", "Готова 2"})
        store.addTask(QString::fromUtf8(title));
    bool marked = true;
    for (const char* title : {"Готова 1", "Готова 2"}) {
        if (const std::optional<TodoTask> done = needTask(c, QString::fromUtf8(title)))
            store.toggleTask(done->id);
        else
            marked = false;
    }
    // A snapshot with the done tasks still in place, for comparing order after undo.
    const QList<TodoTask> before = store.tasks();
    store.setUndoOffer(std::nullopt);
    store.clearDoneTasks();
    c.check(QStringLiteral("выполненные очищены, открытые на месте"),
            marked && store.doneTasks().isEmpty() && taskTitled(store, QStringLiteral("Держу 1")) &&
                store.undoOffer().has_value());

    store.performUndo();
    const auto ids = [](const QList<TodoTask>& list) {
        QList<QUuid> out;
        for (const TodoTask& x : list)
            out << x.id;
        return out;
    };
    c.check(QStringLiteral("очистка отменяется, порядок прежний"),
            marked && ids(store.tasks()) == ids(before));

    // Clears the done tasks again, drops that offer, then clears an empty done list, which must
    // not create a new offer.
    store.clearDoneTasks();
    store.setUndoOffer(std::nullopt);
    store.clearDoneTasks();
    c.check(QStringLiteral("пустой список не предлагает отмену"), !store.undoOffer());
}

} // namespace SelfCheck
