// Building a report: one pass over the entries into buckets keyed by what the options show,
// one row per bucket, the rows sorted, the expenses after them.

#include "export/core/ExportReport.h"

#include "model/Cal.h"
#include "model/Extra.h"
#include "model/Fmt.h"
#include "model/Hashing.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "store/Store.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <unicode/coll.h>

namespace {

// What the entries of one row share: the entry itself (per-entry rows), the day, the task text
// and the project. The project is doubly optional: absent when it is not part of the key,
// present but empty for the entries without a project.
struct Key {
    std::optional<QUuid> entry;
    std::optional<Moment> day;
    std::optional<QString> task;
    std::optional<std::optional<QUuid>> project;
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& k, size_t seed = 0)
{
    return RecordHash::combine(seed, k.entry, k.day, k.task, k.project);
}

struct Bucket {
    Key key;
    double seconds = 0;
    // Seconds per project, in the order first met (a row rarely holds more than a few).
    QList<std::pair<std::optional<QUuid>, double>> byProject;
    QStringList comments;
    std::optional<Moment> start;
    std::optional<Moment> end;

    void add(const std::optional<QUuid>& project, double overlap)
    {
        seconds += overlap;
        for (auto& share : byProject) {
            if (share.first == project) {
                share.second += overlap;
                return;
            }
        }
        byProject.append({project, overlap});
    }
};

// The entries that pass the options' project filter and overlap the period, in buckets kept in
// the order their first entry was met, so that rows the sort finds equal keep a reproducible
// order.
class Buckets {
public:
    Buckets(const ExportOptions& options, const QList<ExportColumn>& columns)
        : m_perEntry(options.grouping == ExportGrouping::entry)
        , m_byDay(m_perEntry || columns.contains(ExportColumn::date))
        , m_byTask(m_perEntry || columns.contains(ExportColumn::task))
        , m_byProject(m_perEntry || columns.contains(ExportColumn::project))
    {
    }

    void add(const Entry& e, double overlap, const Interval& interval, const QString& untitled)
    {
        Key key;
        if (m_perEntry) key.entry = e.id;
        if (m_byDay) key.day = dayOf(std::max(e.start, interval.start));
        if (m_byTask) key.task = e.title.isEmpty() ? untitled : e.title;
        if (m_byProject) key.project = e.projectID;

        auto it = m_index.constFind(key);
        if (it == m_index.cend()) {
            it = m_index.insert(key, int(m_buckets.size()));
            Bucket made;
            made.key = std::move(key);
            m_buckets.append(std::move(made));
        }
        Bucket& b = m_buckets[it.value()];
        b.add(e.projectID, overlap);
        if (!e.note.isEmpty() && !b.comments.contains(e.note)) b.comments.append(e.note);
        if (m_perEntry) {
            b.start = e.start;
            b.end = e.end;
        }
    }

    const QList<Bucket>& list() const { return m_buckets; }

private:
    // Entries come newest first, so the day just found is usually the next one's too.
    Moment dayOf(Moment m)
    {
        if (!m_day.contains(m)) m_day = Cal::day(m);
        return m_day.start;
    }

    bool m_perEntry, m_byDay, m_byTask, m_byProject;
    QHash<Key, int> m_index;
    QList<Bucket> m_buckets;
    Interval m_day{Moment(1), Moment(0)};
};

// The rows in report order: by date (a row's start, else its day), then by project text, or by
// task text where the project texts are the same, compared as the language sorts them.
class RowOrder {
public:
    explicit RowOrder(const AppLanguage& language)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(icu::Collator::createInstance(
            icu::Locale(language.locale().toLatin1().constData()), status));
        if (U_FAILURE(status)) m_collator.reset();
    }

    void sort(QList<ExportRow>& rows)
    {
        struct Item {
            double date;
            int project;
            int task;
            qsizetype index;
        };
        QList<Item> items;
        items.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ExportRow& r = rows[i];
            const Moment date = r.start ? *r.start : r.day.value_or(Moment::distantPast());
            items.append({date.secs, sortKey(r.project), sortKey(r.task), i});
        }
        const QList<QByteArray>& keys = m_sortKeys;
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            if (a.date != b.date) return a.date < b.date;
            if (a.project != b.project) return keys[a.project] < keys[b.project];
            return keys[a.task] < keys[b.task];
        });
        QList<ExportRow> sorted;
        sorted.reserve(rows.size());
        for (const Item& item : items)
            sorted.append(std::move(rows[item.index]));
        rows = std::move(sorted);
    }

private:
    // One collation key per distinct text, made once for the whole sort: equal texts share
    // the same number, so the exact comparison of two texts is a comparison of numbers.
    int sortKey(const QString& text)
    {
        const auto found = m_numbers.constFind(text);
        if (found != m_numbers.cend()) return found.value();
        QByteArray key;
        if (m_collator) {
            const icu::UnicodeString u(reinterpret_cast<const UChar*>(text.utf16()),
                                       int32_t(text.size()));
            key.resize(m_collator->getSortKey(u, nullptr, 0));
            m_collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        } else {
            key = text.toUtf8();
        }
        const int number = int(m_sortKeys.size());
        m_sortKeys.append(key);
        m_numbers.insert(text, number);
        return number;
    }

    std::unique_ptr<icu::Collator> m_collator;
    QHash<QString, int> m_numbers;
    QList<QByteArray> m_sortKeys;
};

} // namespace

// The build, with what it reads of the store and the settings taken once.
struct ExportBuild {
    const Store& store;
    const ExportOptions& options;
    Moment now;
    const AppLanguage& language;
    bool ratesOn;
    Interval interval;
    QList<ExportColumn> columns;
    // The first project of each id, as Store::project() finds it.
    QHash<QUuid, const Project*> projects;

    ExportBuild(const Store& s, const ExportOptions& o, Moment n, const AppLanguage& l)
        : store(s)
        , options(o)
        , now(n)
        , language(l)
        , ratesOn(Extra(Extra::rates).isOn(s.defaults()))
        , interval(o.interval(n))
        , columns(o.effectiveColumns(ratesOn))
    {
        for (const Project& p : store.projects())
            if (!projects.contains(p.id)) projects.insert(p.id, &p);
    }

    const Project* project(const std::optional<QUuid>& id) const
    {
        return id ? projects.value(*id) : nullptr;
    }

    bool passes(const Entry& e) const
    {
        if (!e.projectID) return options.includeNoProject;
        return options.projectIDs.isEmpty() || options.projectIDs.contains(*e.projectID);
    }

    Buckets buckets() const
    {
        Buckets out(options, columns);
        const QString untitled = language.translate("Без описания");
        for (const Entry& e : store.entries()) {
            if (!passes(e)) continue;
            // A quick look at the wall span first: most of ten years of entries lie outside
            // the period.
            if (e.start >= interval.end || (e.end && *e.end <= interval.start)) continue;
            const double overlap = e.overlap(interval, now);
            if (overlap > 0) out.add(e, overlap, interval, untitled);
        }
        return out;
    }

    ExportRow row(const Bucket& b, const QString& noProject) const
    {
        ExportRow r;
        r.id = tav::Uuid::make();
        const double raw = b.seconds;
        const double step = double(options.roundMinutes) * 60.0;
        r.seconds = raw;
        if (options.roundMinutes > 0 && raw > 0)
            r.seconds = std::max(step, std::round(raw / step) * step);
        const double factor = raw > 0 ? r.seconds / raw : 1.0;

        if (ratesOn) {
            std::optional<double> sum;
            for (const auto& [id, seconds] : b.byProject) {
                const Project* p = project(id);
                if (!p || !p->rate) continue;
                sum = sum.value_or(0) + seconds * *p->rate / 3600.0;
            }
            if (sum) r.amount = factor * *sum;
        }

        r.task = b.key.task.value_or(QString());
        if (b.key.project) {
            const Project* p = project(*b.key.project);
            r.project = p ? p->name : noProject;
        }
        r.comment = b.comments.join(QStringLiteral("; "));
        r.day = b.key.day;
        r.start = b.start;
        r.end = b.end;
        return r;
    }

    void appendExpenses(QList<ExportRow>& rows) const
    {
        if (!options.wantsExpenses(columns)) return;
        const bool taskShown = columns.contains(ExportColumn::task);
        const QString noProject = language.translate("Без проекта");
        for (const Expense& x : store.expensesIn(interval, options.projectIDs)) {
            const QString label = x.title.isEmpty()
                                      ? language.translate("Расход")
                                      : fillFormat(language.translate("Расход: %@"), {x.title});
            const Project* p = project(x.projectID);
            ExportRow r;
            r.id = tav::Uuid::make();
            if (taskShown) {
                r.task = label;
                r.project = p ? p->name : noProject;
            } else {
                r.project = label;
            }
            r.day = x.date;
            r.amount = x.amount;
            r.isExpense = true;
            rows.append(r);
        }
    }

    QString projectsTitle() const
    {
        QStringList names;
        for (const Project& p : store.projects())
            if (options.projectIDs.contains(p.id)) names << p.name;
        if (names.isEmpty()) return language.translate("Все проекты");
        if (names.size() > 3)
            return fillFormat(language.translate("Проектов: %@"), {QString::number(names.size())});
        std::sort(names.begin(), names.end());
        return names.join(QStringLiteral(", "));
    }
};

ExportReport ExportReport::build(const Store& store, const ExportOptions& options, Moment now)
{
    return build(store, options, now, store.language());
}

ExportReport ExportReport::build(const Store& store, const ExportOptions& options, Moment now,
                                 const AppLanguage& language)
{
    const ExportBuild b(store, options, now, language);
    ExportReport report;
    report.m_options = options;
    report.m_columns = b.columns;
    report.m_language = &language;
    report.m_currency = Fmt::currency(store.defaults());
    report.m_author = Settings::get(store.defaults(), Settings::clientReportName);

    const Buckets buckets = b.buckets();
    const QString noProject = language.translate("Без проекта");
    report.m_rows.reserve(buckets.list().size());
    for (const Bucket& bucket : buckets.list())
        report.m_rows.append(b.row(bucket, noProject));
    RowOrder(language).sort(report.m_rows);
    b.appendExpenses(report.m_rows);

    report.m_projectsTitle = b.projectsTitle();
    report.m_period = periodTitle(b.interval, options, language);
    return report;
}
