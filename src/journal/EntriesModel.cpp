#include "journal/EntriesModel.h"

#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "platform/Text.h"

#include <QColor>
#include <QHashFunctions>
#include <cstring>

namespace {

constexpr int kCommentLines = 3;

bool isLineBreak(char16_t c)
{
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// The number of lines the comment shows (at most three), counted the way the lines are split,
// without making them.
int commentLineCount(const QString& note)
{
    if (note.isEmpty()) return 0;
    int lines = 1;
    const qsizetype n = note.size();
    for (qsizetype i = 0; i < n && lines < kCommentLines; ++i) {
        const char16_t c = note.at(i).unicode();
        if (!isLineBreak(c)) continue;
        if (c == 0x0D && i + 1 < n && note.at(i + 1).unicode() == 0x0A) ++i;
        ++lines;
    }
    return lines;
}

// A fingerprint of what an entry's row shows. A text is told by its storage, so an unchanged
// entry costs no reading of its texts; a text written anew counts as changed. Made for every
// entry at every change, so it is a few multiplications rather than a hash of the bytes.
quint64 stampOf(const Entry& e, quint64 projects)
{
    quint64 h = 0x9E3779B97F4A7C15ull;
    const auto mix = [&h](quint64 v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    };
    const auto bits = [](double d) {
        quint64 v;
        std::memcpy(&v, &d, sizeof v);
        return v;
    };
    mix(quintptr(e.title.constData()) ^ (quint64(e.title.size()) << 48));
    mix(quintptr(e.note.constData()) ^ (quint64(e.note.size()) << 48));
    mix(e.emoji ? quintptr(e.emoji->constData()) : 0);
    mix(bits(e.start.secs));
    mix(e.end ? bits(e.end->secs) : 1);
    mix(e.pausedAt ? bits(e.pausedAt->secs) : 1);
    mix(bits(e.pausedTotal));
    if (e.projectID) {
        mix(qHash(*e.projectID));
        mix(projects);
    }
    return h;
}

} // namespace

EntriesModel::EntriesModel(Store& store, std::optional<QUuid> projectID, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_projectID(std::move(projectID))
{
    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields & Store::Field::projects) ++m_projectsSeen;
        if (fields & (Store::Field::entries | Store::Field::projects)) reload();
    });
    take(build(nullptr));
}

QString EntriesModel::titleText(const Entry& entry)
{
    const QString title = entry.title.isEmpty() ? L("Без описания") : entry.title;
    return entry.emoji ? *entry.emoji + u' ' + title : title;
}

QString EntriesModel::durationText(const AppLanguage& language, const Entry& entry, Moment now)
{
    if (entry.isRunning()) return Fmt::clock(entry.duration(now));
    return Fmt::short_(language, entry.duration(*entry.end));
}

double EntriesModel::dayTotal(const QList<Entry>& entries, Moment now)
{
    double sum = 0;
    for (const Entry& e : entries)
        sum += e.duration(e.end.value_or(now));
    return sum;
}

EntriesModel::Rows EntriesModel::build(const std::vector<qsizetype>* within) const
{
    Store::DayIndex index = m_store.dayIndex(m_projectID, m_query, within);
    const QList<Entry>& entries = m_store.entries();
    Rows out;
    const size_t total = index.positions.size() + index.days.size();
    out.rows.reserve(total);
    out.keys.reserve(total);
    out.stamps.reserve(total);
    out.listed = std::move(index.positions);
    out.days.reserve(qsizetype(index.days.size()));
    for (const Store::DayRange& d : index.days) {
        const int header = int(out.rows.size());
        out.days.append(Day{d.day, header});
        out.rows.push_back({-1, d.day});
        out.keys.push_back({QUuid(), d.day.secs});
        out.stamps.push_back(0);
        quint64 sum = 0;
        for (qsizetype i = d.first; i < d.first + d.count; ++i) {
            const qsizetype at = out.listed[size_t(i)];
            const Entry& e = entries[at];
            if (e.isRunning()) out.running.append(int(out.rows.size()));
            const quint64 stamp = stampOf(e, m_projectsSeen);
            sum = sum * 31 + stamp;
            out.rows.push_back({at, d.day});
            out.keys.push_back({e.id, d.day.secs});
            out.stamps.push_back(stamp);
        }
        out.stamps[size_t(header)] = sum;
    }
    return out;
}

void EntriesModel::take(Rows&& next)
{
    m_rowOfKnown = false;
    m_rows = std::move(next.rows);
    m_keys = std::move(next.keys);
    m_stamps = std::move(next.stamps);
    m_listed = std::move(next.listed);
    m_days = std::move(next.days);
    m_running = std::move(next.running);
}

void EntriesModel::setQuery(const QString& query)
{
    if (query == m_query) return;
    const QString before = m_matched;
    m_query = query;
    const QString text = tav::Text::trimmed(query);
    // A longer text finds a part of what the shorter one found: only those are looked at.
    const bool narrows = !before.isEmpty() && text.size() > before.size() &&
                         text.contains(before, Qt::CaseInsensitive);
    m_updating = true;
    beginResetModel();
    take(build(narrows ? &m_listed : nullptr));
    m_matched = text;
    endResetModel();
    m_updating = false;
    emit reloaded();
}

void EntriesModel::reload()
{
    apply(build(nullptr));
    emit reloaded();
}

void EntriesModel::apply(Rows&& next)
{
    const size_t oldCount = m_rows.size();
    const size_t newCount = next.rows.size();
    // The rows kept at the front and at the back; between them, the old rows go and the new
    // ones come.
    size_t front = 0;
    while (front < oldCount && front < newCount && m_keys[front] == next.keys[front])
        ++front;
    size_t back = 0;
    while (back < oldCount - front && back < newCount - front &&
           m_keys[oldCount - 1 - back] == next.keys[newCount - 1 - back])
        ++back;
    // Kept rows whose content changed, as new row numbers.
    std::vector<int> changed;
    for (size_t r = 0; r < front; ++r)
        if (m_stamps[r] != next.stamps[r]) changed.push_back(int(r));
    for (size_t b = back; b-- > 0;)
        if (m_stamps[oldCount - 1 - b] != next.stamps[newCount - 1 - b])
            changed.push_back(int(newCount - 1 - b));

    const int removed = int(oldCount - front - back);
    const int inserted = int(newCount - front - back);
    m_updating = true;
    if (removed > 0) {
        beginRemoveRows({}, int(front), int(front) + removed - 1);
        // In between, the new rows without the ones still to come.
        Rows between;
        const auto cut = [&](const auto& from, auto& to) {
            to.assign(from.begin(), from.begin() + qsizetype(front));
            to.insert(to.end(), from.end() - qsizetype(back), from.end());
        };
        cut(next.rows, between.rows);
        cut(next.keys, between.keys);
        cut(next.stamps, between.stamps);
        m_rows = std::move(between.rows);
        m_keys = std::move(between.keys);
        m_stamps = std::move(between.stamps);
        m_rowOfKnown = false;
        m_days.clear();
        m_running.clear();
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, int(front), int(front) + inserted - 1);
        take(std::move(next));
        endInsertRows();
    } else {
        take(std::move(next));
    }
    m_updating = false;
    // Neighbouring rows are told together.
    for (size_t i = 0; i < changed.size();) {
        size_t j = i;
        while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1)
            ++j;
        emit dataChanged(index(changed[i]), index(changed[j]));
        i = j + 1;
    }
}

int EntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

EntriesModel::Kind EntriesModel::kind(int row) const
{
    return m_rows[size_t(row)].entry < 0 ? Kind::header : Kind::entry;
}

const Entry* EntriesModel::entry(int row) const
{
    if (row < 0 || row >= int(m_rows.size())) return nullptr;
    const qsizetype at = m_rows[size_t(row)].entry;
    const QList<Entry>& entries = m_store.entries();
    if (at < 0 || at >= entries.size()) return nullptr;
    // While the views are told of a change, an old row may point at a moved entry.
    const Entry& e = entries[at];
    return e.id == m_keys[size_t(row)].id ? &e : nullptr;
}

int EntriesModel::row(const QUuid& id) const
{
    // Made on the first question after a change: most changes are asked nothing.
    if (!m_rowOfKnown) {
        m_rowOf.clear();
        m_rowOf.reserve(qsizetype(m_keys.size()));
        for (size_t r = 0; r < m_keys.size(); ++r)
            if (m_rows[r].entry >= 0) m_rowOf.insert(m_keys[r].id, int(r));
        m_rowOfKnown = true;
    }
    return m_rowOf.value(id, -1);
}

const Project* EntriesModel::projectOf(const Entry& e) const
{
    if (!e.projectID) return nullptr;
    const QList<Project>& projects = m_store.projects();
    if (m_projectAtSeen != m_projectsSeen || m_projectAt.size() > projects.size()) {
        m_projectAt.clear();
        for (qsizetype i = 0; i < projects.size(); ++i)
            if (!m_projectAt.contains(projects[i].id)) m_projectAt.insert(projects[i].id, i);
        m_projectAtSeen = m_projectsSeen;
    }
    const qsizetype at = m_projectAt.value(*e.projectID, -1);
    if (at < 0 || at >= projects.size() || projects[at].id != *e.projectID) return nullptr;
    return &projects[at];
}

int EntriesModel::headerRow(int row) const
{
    while (row > 0 && m_rows[size_t(row)].entry >= 0)
        --row;
    return row;
}

double EntriesModel::dayTotalAt(int header, Moment now) const
{
    double sum = 0;
    for (int r = header + 1; r < int(m_rows.size()) && m_rows[size_t(r)].entry >= 0; ++r)
        if (const Entry* e = entry(r)) sum += e->duration(e->end.value_or(now));
    return sum;
}

QVariant EntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const int r = index.row();
    if (role == KindRole) return int(kind(r));
    const AppLanguage& language = m_store.language();
    if (kind(r) == Kind::header) {
        const Moment day = m_rows[size_t(r)].day;
        switch (role) {
        case DayTitleRole:
            return Fmt::dayTitle(language, day, m_store.now());
        case DayTotalRole:
            return Fmt::short_(language, dayTotalAt(r, m_store.now()));
        default:
            return {};
        }
    }
    const Entry* e = entry(r);
    if (!e) return {};
    const Project* project = projectOf(*e);
    switch (role) {
    case IdRole:
        return e->id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e->title;
    case ShapeRole:
        return (project ? 1 : 0) + 2 * commentLineCount(e->note);
    case TitleRole:
        return titleText(*e);
    case UntitledRole:
        return e->title.isEmpty();
    case ProjectRole:
        if (!project) return {};
        return project->emoji ? *project->emoji + u' ' + project->name : project->name;
    case ProjectColorRole:
        if (!project) return {};
        return ProjectColorGui::nsColor(project->color);
    case CommentRole: {
        if (e->note.isEmpty()) return {};
        QStringList lines = tav::Text::splitLines(e->note);
        if (lines.size() > kCommentLines) lines = lines.mid(0, kCommentLines);
        return lines;
    }
    case RangeRole:
        return Fmt::range(language, *e);
    case DurationRole:
        return durationText(language, *e, m_store.now());
    case RunningRole:
        return e->isRunning();
    default:
        return {};
    }
}

Qt::ItemFlags EntriesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return Qt::NoItemFlags;
    // Day headers take no selection; the arrow keys pass over them.
    if (kind(index.row()) == Kind::header) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
