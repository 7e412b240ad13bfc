#include "journal/EntriesModel.h"

#include "kit/ProjectColors.h"
#include "model/Cal.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "platform/Text.h"

#include <QColor>
#include <QHashFunctions>
#include <QPointer>
#include <cstring>

namespace {

constexpr int kCommentLines = 3;
// Changes of up to this many rows keep the look-up of rows by id; larger ones drop it.
constexpr size_t kPatchedIndex = 4096;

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

// The model prepare() keeps aside; a child of its store, so it goes with the store.
QPointer<EntriesModel>& preparedModel()
{
    static QPointer<EntriesModel> kept;
    return kept;
}

} // namespace

void EntriesModel::prepare(Store& store)
{
    QPointer<EntriesModel>& kept = preparedModel();
    if (kept && &kept->store() == &store) return;
    delete kept;
    kept = new EntriesModel(store, std::nullopt, &store);
}

EntriesModel* EntriesModel::takePrepared(Store& store)
{
    QPointer<EntriesModel>& kept = preparedModel();
    if (!kept || &kept->store() != &store) return nullptr;
    EntriesModel* model = kept;
    kept = nullptr;
    model->setParent(nullptr);
    return model;
}

EntriesModel::EntriesModel(Store& store, std::optional<QUuid> projectID, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_projectID(std::move(projectID))
{
    connect(&store, &Store::changed, this, &EntriesModel::storeChanged);
    m_rows.assign(build(nullptr));
    forget();
    m_revision = store.entriesRevision();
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

double EntriesModel::counted(const Entry& e, bool searching, Moment now) const
{
    // A search counts what it found; the whole list counts as the totals of all time do.
    if (searching) return e.duration(now);
    const Interval all{Moment::distantPast(), Moment::distantFuture()};
    return std::max(0.0, e.overlap(all, now));
}

EntriesModel::Rows EntriesModel::build(const std::vector<qsizetype>* within) const
{
    const Store::DayIndex index = m_store.dayIndex(m_projectID, m_query, within);
    const QList<Entry>& entries = m_store.entries();
    const qsizetype last = entries.size() - 1;
    const Moment now = m_store.now();
    const bool searching = !tav::Text::isBlank(m_query);
    Rows out;
    // With the room the rows keep for entries to come (see FrontVector::assign).
    out.reserve(FrontVector<Row>::capacity(index.positions.size() + index.days.size()));
    for (const Store::DayRange& d : index.days) {
        const size_t header = out.size();
        Row h;
        h.back = last - index.positions[size_t(d.first)];
        h.day = d.day;
        h.header = true;
        out.push_back(h);
        quint64 sum = 0;
        for (qsizetype i = d.first; i < d.first + d.count; ++i) {
            const qsizetype at = index.positions[size_t(i)];
            const Entry& e = entries[at];
            Row r;
            r.back = last - at;
            r.day = d.day;
            r.id = e.id;
            r.stamp = stampOf(e, m_projectsSeen);
            r.running = e.isRunning();
            // A finished entry counts the same at any moment; a running one is counted as asked.
            r.counted = r.running ? 0 : counted(e, searching, now);
            r.shape = quint8(shapeOf(e));
            sum = sum * 31 + r.stamp;
            out.push_back(r);
        }
        out[header].stamp = sum;
    }
    return out;
}

void EntriesModel::forget()
{
    m_rowOf.clear();
    m_rowOfKnown = false;
    m_daysKnown = false;
    m_days.clear();
    m_dayCount = 0;
    m_runningCount = 0;
    m_counted = 0;
    for (const Row& r : m_rows.reversed()) {
        m_dayCount += r.header ? 1 : 0;
        m_runningCount += r.running ? 1 : 0;
        m_counted += r.counted;
    }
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
    std::vector<qsizetype> listed;
    if (narrows) {
        const qsizetype last = m_store.entries().size() - 1;
        listed.reserve(m_rows.size());
        for (size_t r = 0; r < m_rows.size(); ++r)
            if (!m_rows[r].header) listed.push_back(last - m_rows[r].back);
    }
    m_updating = true;
    beginResetModel();
    m_rows.assign(build(narrows ? &listed : nullptr));
    forget();
    m_revision = m_store.entriesRevision();
    m_matched = text;
    endResetModel();
    m_updating = false;
    emit reloaded();
}

void EntriesModel::storeChanged(Store::Fields fields)
{
    if (fields & Store::Field::projects) {
        ++m_projectsSeen;
        reload();
        return;
    }
    if (!(fields & Store::Field::entries)) return;
    // Already followed: a change made while an earlier one was being told reached the model
    // first.
    if (m_revision == m_store.entriesRevision()) return;
    const std::optional<Store::EntriesSpan>& span = m_store.entriesSpan();
    if (span && span->from == m_revision && follow(*span)) {
        m_revision = m_store.entriesRevision();
        emit reloaded();
        return;
    }
    reload();
}

void EntriesModel::reload()
{
    replace(0, m_rows.size(), build(nullptr));
    m_revision = m_store.entriesRevision();
    emit reloaded();
}

bool EntriesModel::follow(const Store::EntriesSpan& span)
{
    const QList<Entry>& entries = m_store.entries();
    const qsizetype count = entries.size();
    const qsizetype before = count - span.added + span.removed;
    if (span.at < 0 || span.removed < 0 || span.added < 0 || span.at + span.added > count ||
        span.at + span.removed > before)
        return false;
    // The rows of whole days around the span are made again: from the start of the day of the
    // entry before it to the end of the day of the entry after it. Those two entries did not
    // change, so the days outside keep their rows.
    qsizetype first = span.at;
    if (first > 0) {
        --first;
        const Interval day = Cal::day(entries[first].start);
        while (first > 0 && day.contains(entries[first - 1].start))
            --first;
    }
    qsizetype end = span.at + span.added;
    if (end < count) {
        const Interval day = Cal::day(entries[end].start);
        ++end;
        while (end < count && day.contains(entries[end].start))
            ++end;
    }
    // The rows kept: `below` the window, those of the entries after it (their positions from
    // the end did not change), and `above` it, those of the entries before it (found by their
    // positions from the end before the change).
    std::vector<Row>& stored = m_rows.reversed();
    const auto byBack = [](const Row& r, qsizetype back) { return r.back < back; };
    const size_t below = size_t(
        std::lower_bound(stored.begin(), stored.end(), count - end, byBack) - stored.begin());
    const size_t above = stored.size() - size_t(std::lower_bound(stored.begin(), stored.end(),
                                                                 before - first, byBack) -
                                                stored.begin());
    if (below + above > stored.size()) return false;
    // Made again: the rows of the window's entries.
    std::vector<qsizetype> window;
    window.reserve(size_t(end - first));
    for (qsizetype at = first; at < end; ++at)
        window.push_back(at);
    Rows rows = build(&window);
    // Each part must begin with its day's header, and no day may reach over a border (only
    // entries out of order could do that): else the whole list is made again.
    const size_t old = stored.size() - below - above;
    const Row* lastAbove = above > 0 ? &m_rows[above - 1] : nullptr;
    const Row* firstBelow = below > 0 ? &stored[below - 1] : nullptr;
    if ((old > 0 && !m_rows[above].header) || (firstBelow && !firstBelow->header)) return false;
    const Row* joined = rows.empty() ? lastAbove : &rows.back();
    if (lastAbove && !rows.empty() && lastAbove->day.secs == rows.front().day.secs) return false;
    if (joined && firstBelow && joined->day.secs == firstBelow->day.secs) return false;
    // The rows above the window now stand further from the end.
    const qsizetype moved = count - before;
    if (moved != 0)
        for (size_t k = stored.size() - above; k < stored.size(); ++k)
            stored[k].back += moved;
    replace(above, old, std::move(rows));
    return true;
}

void EntriesModel::replace(size_t first, size_t count, Rows&& rows)
{
    const size_t newCount = rows.size();
    // The rows kept at the front and at the back; between them, the old rows go and the new
    // ones come.
    size_t front = 0;
    while (front < count && front < newCount && m_rows[first + front].sameKey(rows[front]))
        ++front;
    size_t back = 0;
    while (back < count - front && back < newCount - front &&
           m_rows[first + count - 1 - back].sameKey(rows[newCount - 1 - back]))
        ++back;
    // Kept rows whose content changed, as new row numbers.
    std::vector<int> changed;
    for (size_t r = 0; r < front; ++r)
        if (m_rows[first + r].stamp != rows[r].stamp) changed.push_back(int(first + r));
    for (size_t b = back; b-- > 0;)
        if (m_rows[first + count - 1 - b].stamp != rows[newCount - 1 - b].stamp)
            changed.push_back(int(first + newCount - 1 - b));

    // The look-up by id follows a small change and is made again after a large one.
    const bool patch = m_rowOfKnown && first + count + newCount <= kPatchedIndex;
    for (size_t r = 0; r < count; ++r) {
        const Row& old = m_rows[first + r];
        m_dayCount -= old.header ? 1 : 0;
        m_runningCount -= old.running ? 1 : 0;
        m_counted -= old.counted;
        if (patch && !old.header) m_rowOf.remove(old.id);
    }
    for (const Row& r : rows) {
        m_dayCount += r.header ? 1 : 0;
        m_runningCount += r.running ? 1 : 0;
        m_counted += r.counted;
    }
    m_rowOfKnown = false;
    m_daysKnown = false;

    const int removed = int(count - front - back);
    const int inserted = int(newCount - front - back);
    size_t now = count;
    m_updating = true;
    if (removed > 0) {
        beginRemoveRows({}, int(first + front), int(first + front) + removed - 1);
        // In between, the new rows without the ones still to come.
        Rows between(rows.begin(), rows.begin() + qsizetype(front));
        between.insert(between.end(), rows.end() - qsizetype(back), rows.end());
        m_rows.replace(first, now, between.begin(), between.end());
        now = front + back;
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, int(first + front), int(first + front) + inserted - 1);
        m_rows.replace(first, now, rows.begin(), rows.end());
        endInsertRows();
    } else {
        m_rows.replace(first, now, rows.begin(), rows.end());
    }
    m_updating = false;
    if (patch) {
        // Indexes count from the end: only the rows above the change move.
        const size_t size = m_rows.size();
        for (size_t r = 0; r < first; ++r)
            if (!m_rows[r].header) m_rowOf[m_rows[r].id] = size - 1 - r;
        for (size_t r = first; r < first + newCount; ++r)
            if (!m_rows[r].header) m_rowOf.insert(m_rows[r].id, size - 1 - r);
        m_rowOfKnown = true;
    } else {
        m_rowOf.clear();
    }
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
    return at(row).header ? Kind::header : Kind::entry;
}

const Entry* EntriesModel::entry(int row) const
{
    if (row < 0 || row >= int(m_rows.size())) return nullptr;
    const Row& r = at(row);
    if (r.header) return nullptr;
    const QList<Entry>& entries = m_store.entries();
    const qsizetype position = entries.size() - 1 - r.back;
    if (position < 0 || position >= entries.size()) return nullptr;
    // While the views are told of a change, an old row may point at a moved entry.
    const Entry& e = entries[position];
    return e.id == r.id ? &e : nullptr;
}

int EntriesModel::row(const QUuid& id) const
{
    // Half old, half new while the views are told of a change: looked for, not kept.
    if (m_updating) {
        for (size_t r = 0; r < m_rows.size(); ++r)
            if (!m_rows[r].header && m_rows[r].id == id) return int(r);
        return -1;
    }
    // Made on the first question after a large change: most changes are asked nothing.
    if (!m_rowOfKnown) {
        m_rowOf.clear();
        const std::vector<Row>& stored = m_rows.reversed();
        m_rowOf.reserve(qsizetype(stored.size()));
        for (size_t k = 0; k < stored.size(); ++k)
            if (!stored[k].header) m_rowOf.insert(stored[k].id, k);
        m_rowOfKnown = true;
    }
    const auto found = m_rowOf.constFind(id);
    if (found == m_rowOf.cend()) return -1;
    return int(m_rows.size() - 1 - *found);
}

const QList<EntriesModel::Day>& EntriesModel::groups() const
{
    if (!m_daysKnown) {
        m_days.clear();
        m_days.reserve(m_dayCount);
        for (size_t r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].header) m_days.append(Day{m_rows[r].day, int(r)});
        m_daysKnown = true;
    }
    return m_days;
}

QList<int> EntriesModel::runningRows() const
{
    QList<int> out;
    for (size_t r = 0; r < m_rows.size() && out.size() < m_runningCount; ++r)
        if (m_rows[r].running) out.append(int(r));
    return out;
}

double EntriesModel::listedTotal(Moment now) const
{
    double total = m_counted;
    const bool searching = !tav::Text::isBlank(m_query);
    for (int r : runningRows())
        if (const Entry* e = entry(r)) total += counted(*e, searching, now);
    return total;
}

int EntriesModel::shapeOf(const Entry& e) const
{
    return (projectOf(e) ? 1 : 0) + 2 * commentLineCount(e.note);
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
    while (row > 0 && !m_rows[size_t(row)].header)
        --row;
    return row;
}

double EntriesModel::dayTotalAt(int header, Moment now) const
{
    double sum = 0;
    for (int r = header + 1; r < int(m_rows.size()) && !m_rows[size_t(r)].header; ++r)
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
    // Asked of every row when the list is laid out: known without reading the entry.
    if (role == ShapeRole) return int(at(r).shape);
    const Entry* e = entry(r);
    if (!e) return {};
    const auto project = [&] { return projectOf(*e); };
    switch (role) {
    case IdRole:
        return e->id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return e->title;
    case TitleRole:
        return e->title.isEmpty() ? L("Без описания") : e->title;
    case EmojiRole:
        return e->emoji ? QVariant(*e->emoji) : QVariant();
    case UntitledRole:
        return e->title.isEmpty();
    case ProjectRole:
        if (const Project* p = project()) return p->name;
        return {};
    case ProjectEmojiRole:
        if (const Project* p = project(); p && p->emoji) return *p->emoji;
        return {};
    case ProjectColorRole:
        if (const Project* p = project()) return ProjectColorGui::color(p->color);
        return {};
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
