// Storing, deleting, restoring, splitting and merging time entries, and the journal's list of
// days. The list stays ordered by start, newest first, after every change.

#include "model/Cal.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <algorithm>
#include <vector>

namespace {

qsizetype indexOf(const QList<Entry>& list, const QUuid& id)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == id) return i;
    return -1;
}

} // namespace

void Store::upsert(Entry entry)
{
    if (entry.end) {
        const std::optional<Moment> lock = closedBefore();
        if (lock && entry.start < *lock) return;
        const qsizetype at = indexOf(allEntries(), entry.id);
        if (at >= 0 && isClosed(allEntries()[at])) return;
    }
    entry.title = tav::Text::trimmed(entry.title);
    entry.note = tav::Text::trimmed(entry.note);
    if (!isWritable(entry)) {
        refuseUnwritable();
        return;
    }
    editEntries([&](QList<Entry>& list) {
        const qsizetype at = indexOf(list, entry.id);
        if (at >= 0)
            list[at] = std::move(entry);
        else
            list.append(std::move(entry));
        sortNewestFirst(list);
    });
}

void Store::deleteEntries(const QSet<QUuid>& ids)
{
    QList<ArchiveItem<Entry>> removed;
    for (const Entry& e : allEntries())
        if (ids.contains(e.id) && !isClosed(e)) removed.append({e, Moment()});
    if (removed.isEmpty()) return;

    QList<QUuid> order;
    order.reserve(removed.size());
    for (const auto& item : removed)
        order.append(item.item.id);
    const Moment at = now();
    for (auto& item : removed)
        item.deletedAt = at;

    editEntries([&](QList<Entry>& list) {
        list.removeIf([&](const Entry& e) { return ids.contains(e.id) && !isClosed(e); });
    });
    editArchive([&](ArchiveBox& box) { box.entries = removed + box.entries; });
    offerUndo(order.size() == 1 ? m_language.translate("Запись удалена")
                                : m_language.translate("Записи удалены"),
              weakly([order](Store& store) {
                  for (const QUuid& id : order)
                      store.restoreEntry(id);
              }));
}

void Store::deleteEntry(const QUuid& id)
{
    deleteEntries(QSet<QUuid>{id});
}

void Store::discardRunning()
{
    if (const auto i = runningIndex()) deleteEntries(QSet<QUuid>{allEntries()[*i].id});
}

void Store::restoreEntry(const QUuid& id)
{
    const auto found = std::find_if(m_archive.entries.cbegin(), m_archive.entries.cend(),
                                    [&](const ArchiveItem<Entry>& a) { return a.item.id == id; });
    if (found == m_archive.entries.cend()) return;
    Entry entry = found->item;
    const Moment deletedAt = found->deletedAt;
    const std::optional<Moment> lock = closedBefore();
    if (lock && entry.start < *lock) return;
    // A closed entry of the same id in the list would refuse the archived one: keep it
    // archived rather than lose it.
    const qsizetype stored = indexOf(allEntries(), id);
    if (stored >= 0 && isClosed(allEntries()[stored])) return;

    editArchive([&](ArchiveBox& box) {
        box.entries.removeIf([&](const ArchiveItem<Entry>& a) { return a.item.id == id; });
    });
    // An entry deleted while it ran: with another timer running now it comes back ended when
    // it was deleted, so that two never run at once; otherwise it runs again (the undo of a
    // discarded timer resumes it), its time in the archive counting as running or paused.
    if (!entry.end && runningIndex()) entry.end = deletedAt;
    upsert(std::move(entry));
}

void Store::eraseEntry(const QUuid& id)
{
    editArchive([&](ArchiveBox& box) {
        box.entries.removeIf([&](const ArchiveItem<Entry>& a) { return a.item.id == id; });
    });
}

bool Store::contains(const QUuid& id) const
{
    return indexOf(allEntries(), id) >= 0;
}

std::optional<Entry> Store::entry(const std::optional<QUuid>& id) const
{
    if (!id) return std::nullopt;
    const qsizetype at = indexOf(allEntries(), *id);
    if (at < 0) return std::nullopt;
    return allEntries()[at];
}

void Store::setNote(const QString& note, const QUuid& id)
{
    const qsizetype at = indexOf(allEntries(), id);
    if (at < 0 || isClosed(allEntries()[at])) return;
    editEntries(EntriesSpan{at, 1, 1},
                [&](QList<Entry>& list) { list[at].note = tav::Text::trimmed(note); });
}

bool Store::splitEntry(const QUuid& id, Moment at, const std::optional<QString>& secondTitle)
{
    const qsizetype index = indexOf(allEntries(), id);
    if (index < 0) return false;
    const Entry before = allEntries()[index];
    if (!before.end) return false;
    if (!(at > before.start && at < *before.end)) return false;
    if (isClosed(before)) return false;

    const double share = (at - before.start) / (*before.end - before.start);
    Entry first = before;
    first.end = at;
    first.planned.reset();
    first.pausedTotal = share * before.pausedTotal;

    Entry second;
    second.id = tav::Uuid::make();
    const QString typed = secondTitle ? tav::Text::trimmed(*secondTitle) : QString();
    second.title = typed.isEmpty() ? before.title : typed;
    second.projectID = before.projectID;
    second.note = before.note;
    second.emoji = before.emoji;
    second.start = at;
    second.end = before.end;
    second.pausedTotal = (1 - share) * before.pausedTotal;
    const QUuid secondId = second.id;

    editEntries([&](QList<Entry>& list) {
        list[index] = std::move(first);
        list.append(std::move(second));
        sortNewestFirst(list);
    });

    offerUndo(m_language.translate("Запись разделена"), weakly([before, secondId](Store& store) {
                  // Both parts must still be open to be put back together: a part closed in
                  // the meantime stays as it is, and so does the other, so that no time is
                  // lost (the second part removed, the first left short) or counted twice.
                  const std::optional<Moment> lock = store.closedBefore();
                  if (lock && before.start < *lock) return;
                  for (const Entry& e : store.allEntries())
                      if ((e.id == before.id || e.id == secondId) && store.isClosed(e)) return;
                  store.editEntries([&](QList<Entry>& list) {
                      list.removeIf([&](const Entry& e) { return e.id == secondId; });
                  });
                  store.upsert(before);
              }));
    return true;
}

Store::Neighbors Store::neighbors(const QUuid& id) const
{
    const qsizetype at = indexOf(allEntries(), id);
    if (at < 0) return {};
    const Moment start = allEntries()[at].start;
    const auto candidate = [&](qsizetype i) -> std::optional<Entry> {
        if (i < 0 || i >= allEntries().size()) return std::nullopt;
        const Entry& e = allEntries()[i];
        if (!e.end || !Cal::sameDay(e.start, start)) return std::nullopt;
        return e;
    };
    return {candidate(at + 1), candidate(at - 1)};
}

bool Store::canMerge(const QSet<QUuid>& ids) const
{
    if (ids.size() < 2) return false;
    QList<qsizetype> positions;
    for (const QUuid& id : ids) {
        const qsizetype at = indexOf(allEntries(), id);
        if (at < 0) return false;
        const Entry& e = allEntries()[at];
        if (isClosed(e) || !e.end) return false;
        positions.append(at);
    }
    std::sort(positions.begin(), positions.end());
    if (positions.last() - positions.first() + 1 != positions.size()) return false;
    const Moment newest = allEntries()[positions.first()].start;
    for (const qsizetype at : positions)
        if (!Cal::sameDay(allEntries()[at].start, newest)) return false;
    return true;
}

bool Store::mergeEntries(const QSet<QUuid>& ids)
{
    if (!canMerge(ids)) return false;
    QList<Entry> parts;
    for (const Entry& e : allEntries())
        if (ids.contains(e.id)) parts.append(e);
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });

    Entry merged = parts.first();
    double net = 0;
    QStringList notes;
    for (const Entry& p : parts) {
        merged.end = std::max(*merged.end, *p.end);
        net += p.duration(*p.end);
        // A split gives both parts the same comment: merging them back keeps it once.
        if (!p.note.isEmpty() && !notes.contains(p.note)) notes.append(p.note);
    }
    merged.planned.reset();
    merged.pausedAt.reset();
    merged.pausedTotal = std::max(0.0, (*merged.end - merged.start) - net);
    merged.note = notes.join(QLatin1Char('\n'));

    const QUuid keep = merged.id;
    editEntries([&](QList<Entry>& list) {
        list.removeIf([&](const Entry& e) { return ids.contains(e.id) && e.id != keep; });
    });
    upsert(std::move(merged));

    offerUndo(m_language.translate("Записи склеены"), weakly([parts](Store& store) {
                  // All parts go back or none: with the merged entry closed meanwhile, the
                  // parts that could still be written would count their time twice.
                  const std::optional<Moment> lock = store.closedBefore();
                  for (const Entry& p : parts) {
                      if (lock && p.start < *lock) return;
                      const qsizetype at = indexOf(store.allEntries(), p.id);
                      if (at >= 0 && store.isClosed(store.allEntries()[at])) return;
                  }
                  for (const Entry& p : parts)
                      store.upsert(p);
              }));
    return true;
}

bool Store::mergeEntries(const QUuid& a, const QUuid& b)
{
    const QSet<QUuid> ids{a, b};
    if (!canMerge(ids)) return false;
    return mergeEntries(ids);
}

Store::DayIndex Store::dayIndex(const std::optional<QUuid>& projectID, const QString& query,
                                const std::vector<qsizetype>* within) const
{
    const QString text = tav::Text::trimmed(query);

    // The projects whose name holds the text, found once for the whole list.
    QSet<QUuid> named;
    if (!text.isEmpty())
        for (const Project& p : m_projects)
            if (p.name.contains(text, Qt::CaseInsensitive)) named.insert(p.id);

    DayIndex index;
    index.positions.reserve(within ? within->size() : size_t(allEntries().size()));
    // The day is kept as an interval, so that the calendar is asked once per day rather than
    // once per entry. Only consecutive entries share a day.
    std::optional<Interval> day;
    const auto take = [&](qsizetype at) {
        const Entry& e = allEntries()[at];
        if (projectID && e.projectID != projectID) return;
        if (!text.isEmpty() && !e.title.contains(text, Qt::CaseInsensitive) &&
            !e.note.contains(text, Qt::CaseInsensitive) &&
            !(e.projectID && named.contains(*e.projectID)))
            return;
        if (!day || !day->contains(e.start)) {
            const Interval next = Cal::day(e.start);
            if (!day || next.start != day->start)
                index.days.push_back({next.start, qsizetype(index.positions.size()), 0});
            day = next;
        }
        index.positions.push_back(at);
        ++index.days.back().count;
    };
    if (within) {
        for (qsizetype at : *within)
            if (at >= 0 && at < allEntries().size()) take(at);
    } else {
        for (qsizetype at = 0; at < allEntries().size(); ++at)
            take(at);
    }
    return index;
}

QList<DayGroup> Store::dayGroups(const std::optional<QUuid>& projectID, const QString& query) const
{
    const DayIndex index = dayIndex(projectID, query);
    QList<DayGroup> groups;
    groups.reserve(qsizetype(index.days.size()));
    for (const DayRange& d : index.days) {
        QList<Entry> list;
        list.reserve(d.count);
        for (qsizetype i = d.first; i < d.first + d.count; ++i)
            list.append(allEntries()[index.positions[size_t(i)]]);
        groups.append(DayGroup(d.day, std::move(list)));
    }
    return groups;
}
