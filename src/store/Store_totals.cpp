// The numbers and short lists the views show, computed from the entries: totals of a period,
// per project and title, per day, and the recent pairs of title and project. Titles are
// compared in their canonical form, so one title typed with composed or decomposed accents
// is one title.

#include "model/Cal.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// The identity of a title and project pair: the project's id text (or "none"), "|" and the
// title.
QString pairKey(const std::optional<QUuid>& projectID, const QString& title) {
    return Uuid::idText(projectID) + QLatin1Char('|') + Text::canonical(title);
}

struct Filter {
    bool given = false;
    std::optional<QUuid> projectID;
};

// The totals of `entries` inside `in`; see Store::totals.
QList<ProjectTotal> totalsOf(const QList<const Entry*>& entries, const Interval& in, Moment now,
                             const Filter& filter, const QString& untitled) {
    struct Group {
        ProjectTotal total;
        QHash<QString, qsizetype> titles; // canonical title -> index in total.tasks
    };
    QList<Group> groups;
    QHash<QUuid, qsizetype> byProject;
    qsizetype withoutProject = -1;

    for (const Entry* e : entries) {
        if (filter.given && e->projectID != filter.projectID) continue;
        const double s = e->overlap(in, now);
        if (!(s > 0)) continue;

        const auto newGroup = [&] {
            groups.append(Group{ProjectTotal{e->projectID, 0, {}}, {}});
            return groups.size() - 1;
        };
        qsizetype slot;
        if (e->projectID) {
            auto it = byProject.find(*e->projectID);
            if (it == byProject.end()) it = byProject.insert(*e->projectID, newGroup());
            slot = *it;
        } else {
            if (withoutProject < 0) withoutProject = newGroup();
            slot = withoutProject;
        }
        Group& g = groups[slot];
        g.total.seconds += s;

        const QString& title = e->title.isEmpty() ? untitled : e->title;
        const QString key = Text::canonical(title);
        const auto found = g.titles.constFind(key);
        if (found == g.titles.cend()) {
            g.titles.insert(key, g.total.tasks.size());
            g.total.tasks.append(TaskTotal{title, s});
        } else {
            g.total.tasks[*found].seconds += s;
        }
    }

    const auto larger = [](const auto& a, const auto& b) { return a.seconds > b.seconds; };
    QList<ProjectTotal> result;
    result.reserve(groups.size());
    for (Group& g : groups) {
        std::stable_sort(g.total.tasks.begin(), g.total.tasks.end(), larger);
        result.append(std::move(g.total));
    }
    std::stable_sort(result.begin(), result.end(), larger);
    return result;
}

QList<const Entry*> all(const QList<Entry>& entries) {
    QList<const Entry*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.append(&e);
    return out;
}

} // namespace

double Store::total(const Interval& in, Moment now) const {
    double sum = 0;
    for (const Entry& e : m_entries)
        sum += e.overlap(in, now);
    return sum;
}

QList<ProjectTotal> Store::totals(const Interval& in, Moment now, Given<QUuid> projectID) const {
    return totalsOf(all(m_entries), in, now, Filter{projectID.isGiven(), projectID.value()},
                    L("Без описания"));
}

QList<DayPoint> Store::dailyPoints(const Interval& in, Moment now) const {
    QList<DayPoint> points;
    if (!(in.start < in.end)) return points;
    const QString untitled = L("Без описания");

    // The whole days the interval touches; entries that lie wholly outside them add nothing
    // to any day, so each day looks only at the rest.
    const Interval first = Cal::day(in.start);
    const Interval last = Cal::day(Moment(std::nextafter(in.end.secs, in.start.secs)));
    QList<const Entry*> candidates;
    for (const Entry& e : m_entries)
        if (e.start < last.end && e.end.value_or(now) > first.start) candidates.append(&e);

    Moment cursor = in.start;
    while (cursor < in.end) {
        const Interval day = Cal::day(cursor);
        for (const ProjectTotal& t : totalsOf(candidates, day, now, Filter{}, untitled))
            points.append(DayPoint{day.start, t.id(), t.seconds / 3600.0});
        if (!(day.end > cursor)) break; // a calendar that cannot move on
        cursor = day.end;
    }
    return points;
}

QList<Recent> Store::recents(int limit) const {
    QList<Recent> result;
    if (limit <= 0) return result;

    QSet<QString> pinned;
    for (const PinnedTask& p : m_pins)
        pinned.insert(pairKey(p.projectID, p.title));
    // The first project of each id, as every lookup by id finds it.
    QHash<QUuid, bool> archived;
    for (const Project& p : m_projects)
        if (!archived.contains(p.id)) archived.insert(p.id, p.isArchived());

    QSet<QString> taken;
    for (const Entry& e : m_entries) {
        if (!e.end) continue;
        if (e.title.isEmpty() && !e.projectID) continue;
        if (e.projectID && archived.value(*e.projectID, false)) continue;
        const QString key = pairKey(e.projectID, e.title);
        if (pinned.contains(key) || taken.contains(key)) continue;
        taken.insert(key);
        result.append(Recent{e.id, e.title, e.projectID, e.note, e.emoji});
        if (result.size() >= limit) break;
    }
    return result;
}
