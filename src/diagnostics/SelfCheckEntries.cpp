// The archive, recents and pins, archived projects, the entry search, and splitting and merging
// entries.

#include "diagnostics/SelfCheck.h"
#include "diagnostics/SelfCheckJson.h"
#include "model/Cal.h"
#include "model/SmartInput.h"
#include "store/Store.h"
#include "tasks/DuePicker.h"

#include <algorithm>

namespace SelfCheck {

namespace {

// True only when the list is non-empty and its first item has the id; the archive checks expect
// the item just deleted to stand first in its archive list.
template <typename List> bool firstIdIs(const List& list, const QUuid& id)
{
    return !list.isEmpty() && list.first().id() == id;
}

// Matches by title alone, so an entry of any project with that title counts as recent.
bool hasRecent(const QList<Recent>& recents, const QString& title)
{
    return std::any_of(recents.cbegin(), recents.cend(),
                       [&](const Recent& r) { return r.title == title; });
}

bool hasProject(const QList<Project>& projects, const QUuid& id)
{
    return std::any_of(projects.cbegin(), projects.cend(),
                       [&](const Project& p) { return p.id == id; });
}

// Flattens the day groups of a search into one list of entries, in group order, so the checks can
// count matches whatever the days.
QList<Entry> found(const QList<DayGroup>& groups)
{
    QList<Entry> out;
    for (const DayGroup& g : groups)
        out += g.entries;
    return out;
}

} // namespace

// Each step depends on the one before it. The same entry goes to the archive, comes back by undo,
// goes again and comes back by restore, then is erased. A task, a note and a project are left
// archived for the file check further down.
void archive(Context& c)
{
    Store& store = c.store;
    removeTasks(store,
                [](const TodoTask& t) { return t.title.startsWith(QStringLiteral("Держу")); });
    // Starts from an empty archive, so that the first-item and emptiness checks see only what this
    // group puts there.
    store.setArchive(ArchiveBox{});
    // A 600-second entry ending 29400 seconds ago, well inside the ten-hour span used for the
    // totals below.
    store.upsert(finished(QStringLiteral("В архив"), std::nullopt, c.now - 30000, c.now - 29400,
                          QStringLiteral("заметка")));
    const std::optional<Entry> e = needEntry(c, QStringLiteral("В архив"));

    // The deletion takes exactly the entry's time out of the totals.
    const Interval span{c.now - 36000, c.now};
    bool ok = false;
    if (e) {
        const double before = store.total(span, c.now);
        store.deleteEntry(e->id);
        const double after = store.total(span, c.now);
        // With the 600-second fixture, the totals over the span must drop by exactly 600 seconds,
        // and the entry must lead the archived entries.
        ok = !store.contains(e->id) && firstIdIs(store.archive().entries, e->id) &&
             sameSeconds(before - after, e->duration(*e->end));
    }
    c.check(QStringLiteral("запись в архиве, а не в журнале"), ok);

    ok = false;
    if (e) {
        // Undoing the deletion must both bring the entry back and take it out of the archive
        // again.
        store.performUndo();
        ok = store.contains(e->id) && store.archive().entries.isEmpty();
    }
    c.check(QStringLiteral("отмена убирает из архива"), ok);

    ok = false;
    if (e) {
        store.deleteEntry(e->id);
        // Dropping the undo offer leaves restoreEntry as the only way back; the restored entry
        // must equal the original in every field.
        store.setUndoOffer(std::nullopt);
        store.restoreEntry(e->id);
        ok = store.entry(e->id) == e && store.archive().entries.isEmpty();
    }
    c.check(QStringLiteral("вернулась из архива"), ok);

    ok = false;
    if (e) {
        store.deleteEntry(e->id);
        // Erasing an entry that is already in the archive removes it from the store and from the
        // archive alike.
        store.eraseEntry(e->id);
        ok = !store.contains(e->id) && store.archive().entries.isEmpty();
    }
    c.check(QStringLiteral("удалена навсегда"), ok);

    store.addTask(QStringLiteral("Задача в архив"));
    const std::optional<TodoTask> t = needTask(c, QStringLiteral("Задача в архив"));
    if (t) store.deleteTask(t->id);
    c.check(QStringLiteral("задача в архиве"), t && firstIdIs(store.archive().tasks, t->id));

    if (t) store.restoreTask(t->id);
    c.check(QStringLiteral("задача вернулась"), t && store.task(t->id).has_value());

    // The task is deleted again and stays archived; the JSON check below looks for it there.
    if (t) store.deleteTask(t->id);
    const Note n = store.addNote(QStringLiteral("Мысль в архив"));
    store.deleteNote(n.id);
    c.check(QStringLiteral("заметка в архиве"), firstIdIs(store.archive().notes, n.id));

    store.restoreNote(n.id);
    c.check(QStringLiteral("заметка вернулась"), store.note(n.id).has_value());

    store.deleteNote(n.id);
    const Project p =
        store.addProject(QStringLiteral("Проект в архив"), ProjectColor(QStringLiteral("green")));
    store.upsert(finished(QStringLiteral("В проекте"), p.id, c.now - 28800, c.now - 28200));
    const std::optional<Entry> e2 = needEntry(c, QStringLiteral("В проекте"));
    // Reads the entry afresh from the store on each call, so it shows the project link as it is
    // after each deletion or restoration.
    const auto projectOfE2 = [&]() -> std::optional<QUuid> {
        const std::optional<Entry> stored = e2 ? store.entry(e2->id) : std::nullopt;
        return stored ? stored->projectID : std::nullopt;
    };
    // Deleting the project must detach its entry, not delete it.
    store.deleteProject(p.id);
    c.check(QStringLiteral("проект в архиве, запись без проекта"),
            e2 && !store.project(p.id) && firstIdIs(store.archive().projects, p.id) &&
                !projectOfE2());

    store.restoreProject(p.id);
    c.check(QStringLiteral("проект вернулся со связями"),
            e2 && store.project(p.id) && projectOfE2() == p.id);

    // Left archived with no undo offer, so the encoded archive holds a project that remembers its
    // entry's id.
    store.deleteProject(p.id);
    store.setUndoOffer(std::nullopt);
    // Round trip through JSON: the decoded box must keep the project's entry ids and the order of
    // tasks and notes.
    const std::optional<ArchiveBox> box =
        JsonForm::decoded<ArchiveBox>(JsonForm::encoded(store.archive()));
    c.check(QStringLiteral("архив сохраняется в файл"),
            box && e2 && t && !box->projects.isEmpty() &&
                box->projects.first().entryIDs.contains(e2->id) && firstIdIs(box->tasks, t->id) &&
                firstIdIs(box->notes, n.id));

    const Project q =
        store.addProject(QStringLiteral("Убран в архив"), ProjectColor(QStringLiteral("gray")));
    // A project put away with setArchived is not deleted, so erasing the archive must leave it in
    // the store.
    store.setArchived(true, q.id);
    store.eraseArchive();
    c.check(QStringLiteral("очистка стирает удалённое, но не проекты в архиве"),
            store.archive().tasks.isEmpty() && store.archive().notes.isEmpty() &&
                store.archive().projects.isEmpty() && store.project(q.id).has_value());

    store.eraseProject(q.id);
    c.check(QStringLiteral("проект из архива удалён навсегда"), !store.project(q.id));

    if (e2) removeEntries(store, e2->id);
    // A last entry is deleted and left in the archive at the end of the group, with no undo offer.
    store.upsert(
        finished(QStringLiteral("Для снимка"), std::nullopt, c.now - 27000, c.now - 26400));
    if (const std::optional<Entry> shot = needEntry(c, QStringLiteral("Для снимка")))
        store.deleteEntry(shot->id);
    store.setUndoOffer(std::nullopt);
}

void recentsPinsAndArchivedProjects(Context& c)
{
    Store& store = c.store;
    const QString mail = QStringLiteral("Почта");
    const QString calls = QStringLiteral("Созвоны");
    const std::optional<QUuid> client =
        c.client ? std::optional<QUuid>(c.client->id) : std::nullopt;

    // The due slider's minute arithmetic on a track of 400 points.
    c.check(QStringLiteral("ползунок: начало"),
            DueTimeSlider::value(0, 400) == 0 && DueTimeSlider::value(-50, 400) == 0);
    c.check(QStringLiteral("ползунок: середина 12:00"), DueTimeSlider::value(200, 400) == 720);
    c.check(QStringLiteral("ползунок: конец 23:45"),
            DueTimeSlider::value(400, 400) == 1425 && DueTimeSlider::value(900, 400) == 1425);
    c.check(QStringLiteral("ползунок: шаг 15 минут"), DueTimeSlider::value(123, 400) % 15 == 0);

    setExtra(c, Extra::dueDates, true);
    const std::optional<TodoTask> a = needTask(c, QStringLiteral("А"));
    bool ok = false;
    if (a) {
        // If the date cannot be computed, no due date is set and the check fails.
        if (const std::optional<Moment> twoDaysAgo = Cal::addDays(c.now, -2))
            store.setDue(*twoDaysAgo, std::nullopt, a->id);
        const QList<TodoTask> open = store.openTasks();
        ok = !open.isEmpty() && open.first().title == QStringLiteral("А");
    }
    c.check(QStringLiteral("просроченная наверху"), ok);

    // The due date is cleared so that later groups see task "А" as before.
    if (a) store.setDue(std::nullopt, std::nullopt, a->id);
    store.upsert(finished(mail, std::nullopt, c.now - 12000, c.now - 11400));
    // This entry is of the client project, so archiving that project below must take "Созвоны" out
    // of the recents.
    store.upsert(finished(calls, client, c.now - 10800, c.now - 10200));
    c.check(QStringLiteral("в недавних"), hasRecent(store.recents(9), mail));

    // A pinned title leaves the recents list, and exactly one pin is visible.
    store.pin(mail, std::nullopt, QStringLiteral("✉️"));
    c.check(QStringLiteral("закреплённой нет в недавних"),
            store.visiblePins().size() == 1 && !hasRecent(store.recents(9), mail));

    // Pinning the same title again, even without an icon, adds no second pin.
    store.pin(mail, std::nullopt);
    c.check(QStringLiteral("дубль не закрепляется"), store.pins().size() == 1);

    // With "Почта" already pinned, "2" and "3" fill the three places and "4" is refused, so canPin
    // turns false.
    for (const char* title : {"2", "3", "4"})
        store.pin(QString::fromLatin1(title), std::nullopt);
    c.check(QStringLiteral("не больше трёх"), store.pins().size() == 3 && !store.canPin());

    store.unpin(QStringLiteral("2"), std::nullopt);
    store.unpin(QStringLiteral("3"), std::nullopt);
    if (client) {
        // The client is first made the draft's project; archiving it must clear that draft choice.
        store.setDraftProjectID(client);
        store.setArchived(true, *client);
    }
    c.check(QStringLiteral("архив: нет в выборе, есть в данных"),
            client && !hasProject(store.activeProjects(), *client) && store.project(client) &&
                !store.draftProjectID());

    c.check(QStringLiteral("архив: нет в недавних"), client && !hasRecent(store.recents(9), calls));

    setExtra(c, Extra::smartInput, true);
    const QString typed = QStringLiteral("звонок @Клиент 30м");
    // "@Клиент" names the client project; parsed against the active projects while it is archived,
    // it finds no project, but against all projects it does.
    c.check(QStringLiteral("архив: умный ввод не находит"),
            client &&
                !SmartInput::parse(typed, store.activeProjects(), false, store.now()).projectID);
    c.check(QStringLiteral("активный проект находится"),
            client &&
                SmartInput::parse(typed, store.projects(), false, store.now()).projectID == client);

    // The project is brought back so that later groups find it active.
    if (client) store.setArchived(false, *client);
    c.check(QStringLiteral("вернулся из архива"),
            client && hasProject(store.activeProjects(), *client));
}

void entrySearch(Context& c)
{
    Store& store = c.store;
    // The title and the comment are both searched below, with queries in other letter cases.
    store.upsert(finished(QStringLiteral("Дизайн экрана"), std::nullopt, c.now - 9600, c.now - 9000,
                          QStringLiteral("для Зорвы")));
    const auto search = [&](const char* query) {
        return store.dayGroups(std::nullopt, QString::fromUtf8(query));
    };

    c.check(QStringLiteral("поиск по названию"), found(search("дизайн")).size() == 1);
    c.check(QStringLiteral("поиск по комментарию"), found(search("ЗОРВЫ")).size() == 1);

    // At least the entries of the project must come up, and only they.
    const QList<Entry> byProject = found(search("клиент"));
    c.check(QStringLiteral("поиск по проекту"),
            c.client && !byProject.isEmpty() &&
                std::all_of(byProject.cbegin(), byProject.cend(),
                            [&](const Entry& e) { return e.projectID == c.client->id; }));

    // A query that matches nothing yields no day groups at all, not empty ones.
    c.check(QStringLiteral("пустой результат"), search("нет такого").isEmpty());
    // A query of only spaces counts as no query and brings back every entry.
    c.check(QStringLiteral("пустой запрос: всё"),
            found(search("  ")).size() == store.entries().size());
}

void splitAndMerge(Context& c)
{
    Store& store = c.store;
    const std::optional<QUuid> client =
        c.client ? std::optional<QUuid>(c.client->id) : std::nullopt;
    // 12:00 of the day before the run's day.
    const std::optional<Moment> noon = Cal::atClock(c.now, -1, 12, 0, 0);
    if (!noon) c.check.missing(QStringLiteral("полдень вчерашнего дня"));
    const auto at = [&](double seconds) { return *noon + seconds; };

    // The span is 3600 seconds, and the check below expects 3000, so the 600 passed last comes off
    // the duration.
    const Entry l = finished(QStringLiteral("Длинная"), client, c.now - 7800, c.now - 4200,
                             QStringLiteral("к"), 600);
    store.upsert(l);
    const std::optional<Entry> storedL = store.entry(l.id);
    c.check(QStringLiteral("время до разделения"),
            storedL && sameSeconds(storedL->duration(c.now), 3000));

    // The moment 600 seconds ago lies after the entry's end, 4200 seconds ago, so the split is
    // refused; 6000 seconds ago lies inside it.
    c.check(QStringLiteral("вне записи не делится"),
            storedL && !store.splitEntry(l.id, c.now - 600, std::nullopt));
    c.check(QStringLiteral("разделена"),
            storedL && store.splitEntry(l.id, c.now - 6000, QStringLiteral("Вторая часть")));

    const std::optional<Entry> x = store.entry(l.id);
    const std::optional<Entry> y = entryTitled(store, QStringLiteral("Вторая часть"));
    // The two parts must add up to the original duration and meet end to start, and the new part
    // keeps the project.
    c.check(QStringLiteral("части сохраняют время"),
            client && x && y &&
                sameSeconds(x->duration(c.now) + y->duration(c.now), l.duration(c.now)) &&
                x->end == y->start && y->projectID == client);

    store.performUndo();
    c.check(QStringLiteral("разделение отменяется"),
            store.entry(l.id) == l && !entryTitled(store, QStringLiteral("Вторая часть")));

    std::optional<Entry> k1, k2;
    if (noon) {
        // Two 600-second pieces with a 600-second gap, from 12:00 to 12:10 and from 12:20 to 12:30
        // of the day before.
        store.upsert(finished(QStringLiteral("Кусок 1"), std::nullopt, at(0), at(600),
                              QStringLiteral("раз")));
        store.upsert(finished(QStringLiteral("Кусок 2"), std::nullopt, at(1200), at(1800),
                              QStringLiteral("два")));
        k1 = needEntry(c, QStringLiteral("Кусок 1"));
        k2 = needEntry(c, QStringLiteral("Кусок 2"));
    }
    const bool pieces = k1 && k2;
    if (pieces) {
        const std::optional<Entry> earlier = store.neighbors(k2->id).earlier;
        c.check(QStringLiteral("сосед за день"), earlier && earlier->id == k1->id);
    } else {
        c.check(QStringLiteral("сосед за день"), false);
    }

    // Merging the later piece into the earlier keeps the earlier one's id and title; the check
    // below expects it to run to 12:30 with a duration of 1200 seconds, so the gap is not counted,
    // and the two notes are joined by a newline.
    c.check(QStringLiteral("склеены"), pieces && store.mergeEntries(k2->id, k1->id));

    const std::optional<Entry> m = pieces ? store.entry(k1->id) : std::nullopt;
    c.check(QStringLiteral("время склейки: 20 мин и пауза"),
            m && sameSeconds(m->duration(c.now), 1200) && m->end == k2->end &&
                m->title == QStringLiteral("Кусок 1") && m->note == QStringLiteral("раз\nдва") &&
                !store.contains(k2->id));

    if (pieces) store.performUndo();
    c.check(QStringLiteral("склейка отменяется"),
            pieces && store.entry(k1->id) == k1 && store.entry(k2->id) == k2);

    store.start(QStringLiteral("Живая"), std::nullopt, Given<double>::none());
    const std::optional<Entry> live = store.running();
    if (!live) c.check.missing(QStringLiteral("идущая запись «Живая»"));
    // An entry that is still running is refused as a merge partner.
    c.check(QStringLiteral("идущую запись не склеиваем"),
            live && pieces && !store.mergeEntries(live->id, k1->id));

    store.discardRunning();
    store.setUndoOffer(std::nullopt);
    QList<Entry> batch;
    if (noon) {
        // Three 60-second entries, each 60 seconds after the last; the middle one has no note, so
        // the merged note below skips it and reads "а\nв".
        store.upsert(finished(QStringLiteral("Пачка 1"), std::nullopt, at(2400), at(2460),
                              QStringLiteral("а")));
        store.upsert(finished(QStringLiteral("Пачка 2"), std::nullopt, at(2520), at(2580)));
        store.upsert(finished(QStringLiteral("Пачка 3"), std::nullopt, at(2640), at(2700),
                              QStringLiteral("в")));
        for (const Entry& e : store.entries())
            if (e.title.startsWith(QStringLiteral("Пачка"))) batch.append(e);
        // Sorted by start, so batch[0] to batch[2] are in time order whatever order the store
        // returned.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Entry& a, const Entry& b) { return a.start < b.start; });
    }
    const bool three = batch.size() == 3;
    if (!three) c.check.missing(QStringLiteral("записи «Пачка 1», «Пачка 2», «Пачка 3»"));
    QSet<QUuid> s;
    for (const Entry& e : batch)
        s.insert(e.id);
    const auto allBack = [&] {
        return three && std::all_of(batch.cbegin(), batch.cend(),
                                    [&](const Entry& e) { return store.entry(e.id) == e; });
    };

    c.check(QStringLiteral("три подряд можно склеить"), three && store.canMerge(s));
    // Only entries that follow one another can merge: the first and third without the middle are
    // refused, and so is a single entry.
    c.check(QStringLiteral("через одну нельзя"),
            three && !store.canMerge({batch[0].id, batch[2].id}));
    c.check(QStringLiteral("одну нельзя"), three && !store.canMerge({batch[0].id}));

    // The merged entry keeps the earliest id; 3 × 60 gives the expected 180 seconds.
    c.check(QStringLiteral("склеены три"), three && store.mergeEntries(s) &&
                                               !store.contains(batch[1].id) &&
                                               !store.contains(batch[2].id));

    const std::optional<Entry> m3 = three ? store.entry(batch[0].id) : std::nullopt;
    c.check(QStringLiteral("время трёх и комментарии"),
            m3 && sameSeconds(m3->duration(c.now), 180) && m3->end == batch[2].end &&
                m3->note == QStringLiteral("а\nв"));

    if (three) store.performUndo();
    c.check(QStringLiteral("склейка трёх отменяется"), allBack());

    if (three) store.deleteEntries(s);
    c.check(QStringLiteral("удалены три"),
            three &&
                std::none_of(batch.cbegin(), batch.cend(),
                             [&](const Entry& e) { return store.contains(e.id); }) &&
                store.undoOffer().has_value());

    if (three) store.performUndo();
    c.check(QStringLiteral("удаление трёх отменяется"), allBack());

    // The batch is deleted for good, and dropping the undo offer keeps later groups from bringing
    // it back.
    if (three) store.deleteEntries(s);
    store.setUndoOffer(std::nullopt);
}

} // namespace SelfCheck
