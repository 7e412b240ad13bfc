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
#include <vector>

namespace {

// The identity of a title and project pair: the project's id text (or "none"), "|" and the
// title.
QString pairKey(const std::optional<QUuid>& projectID, const QString& title)
{
    return tav::Uuid::idText(projectID) + QLatin1Char('|') + tav::Text::canonical(title);
}

struct Filter {
    bool given = false;
    std::optional<QUuid> projectID;
};

// Numbers for titles, equal for canonically equal titles. Titles repeat, so the text as typed
// is looked up first and put into canonical form only when it is new; both forms are kept.
class TitleNumbers {
public:
    int operator()(const QString& title)
    {
        auto found = m_numbers.constFind(title);
        if (found != m_numbers.cend()) return *found;
        const QString key = tav::Text::canonical(title);
        found = m_numbers.constFind(key);
        const int number = found != m_numbers.cend() ? *found : m_count++;
        m_numbers.insert(key, number);
        m_numbers.insert(title, number);
        return number;
    }

private:
    QHash<QString, int> m_numbers;
    int m_count = 0;
};

// The totals of `entries` inside `in`; see Store::totals.
QList<ProjectTotal> totalsOf(const QList<const Entry*>& entries, const Interval& in, Moment now,
                             const Filter& filter, const QString& untitled, TitleNumbers& titleId)
{
    struct Group {
        ProjectTotal total;
        QHash<int, qsizetype> titles; // index in total.tasks by title number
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
        const int id = titleId(title);
        auto found = g.titles.constFind(id);
        if (found == g.titles.cend()) {
            found = g.titles.insert(id, g.total.tasks.size());
            g.total.tasks.append(TaskTotal{title, 0});
        }
        g.total.tasks[*found].seconds += s;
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

QList<const Entry*> all(const QList<Entry>& entries)
{
    QList<const Entry*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.append(&e);
    return out;
}

} // namespace

double Store::total(const Interval& in, Moment now) const
{
    double sum = 0;
    for (const Entry& e : allEntries())
        sum += e.overlap(in, now);
    return sum;
}

QList<ProjectTotal> Store::totals(const Interval& in, Moment now, Given<QUuid> projectID) const
{
    TitleNumbers titles;
    return totalsOf(all(allEntries()), in, now, Filter{projectID.isGiven(), projectID.value()},
                    m_language.translate("Без описания"), titles);
}

QList<DayPoint> Store::dailyPoints(const Interval& in, Moment now) const
{
    QList<DayPoint> points;
    const QString untitled = m_language.translate("Без описания");
    TitleNumbers titles;

    // Each day looks only at the entries that reach into it: the entries are ordered by start
    // once, and a day takes those that start before its end and no longer before its start
    // than the longest entry lasts. They are then counted in list order, as totals() does.
    struct Span {
        Moment start;
        Moment end;
        qsizetype index;
    };
    std::vector<Span> spans;
    spans.reserve(std::size_t(allEntries().size()));
    double longest = 0;
    for (qsizetype i = 0; i < allEntries().size(); ++i) {
        const Entry& e = allEntries()[i];
        const Moment end = e.end.value_or(now);
        spans.push_back({e.start, end, i});
        longest = std::max(longest, end - e.start);
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.start < b.start; });
    const auto firstFrom = [&](Moment m) {
        return std::lower_bound(spans.begin(), spans.end(), m,
                                [](const Span& s, Moment at) { return s.start < at; });
    };

    QList<const Entry*> dayEntries;
    std::vector<qsizetype> indexes;
    Moment cursor = in.start;
    while (cursor < in.end) {
        const Interval day = Cal::day(cursor);
        indexes.clear();
        for (auto it = firstFrom(day.start - longest), last = firstFrom(day.end); it != last; ++it)
            if (it->end > day.start) indexes.push_back(it->index);
        std::sort(indexes.begin(), indexes.end());
        dayEntries.clear();
        for (const qsizetype i : indexes)
            dayEntries.append(&allEntries()[i]);
        for (const ProjectTotal& t : totalsOf(dayEntries, day, now, Filter{}, untitled, titles))
            points.append(DayPoint{day.start, t.id(), t.seconds / 3600.0});
        if (!(day.end > cursor)) break; // a calendar that cannot move on
        cursor = day.end;
    }
    return points;
}

QList<Recent> Store::recents(int limit) const
{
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
    for (const Entry& e : allEntries()) {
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
