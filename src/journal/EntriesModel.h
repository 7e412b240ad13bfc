#pragma once

#include "kit/FrontVector.h"
#include "platform/Moment.h"
#include "store/Store.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QUuid>
#include <optional>
#include <vector>

struct Entry;

// The journal's entries as one flat list: for each day (newest first) a header row, then the
// day's entries. Header rows cannot be selected. The rows are positions in the store's own list
// of entries, nothing is copied; a change of the store is told to the views as the rows
// inserted, removed and changed, so that a timer started or an entry edited costs the views
// only the rows it touched. The search text is a filter over those positions. A delegate reads
// everything a row shows from the data roles.
class EntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        KindRole = Qt::UserRole + 1,
        IdRole,
        // What decides an entry row's height: 1 when the project line shows, plus twice the
        // number of comment lines (0 to 3).
        ShapeRole,
        TitleRole,        // the title, or the untitled label
        EmojiRole,        // the emoji before the title, or null
        UntitledRole,     // true when the label stands for an empty title
        ProjectRole,      // the project's name; null when it shows no project line
        ProjectEmojiRole, // the emoji before the project's name, or null
        ProjectColorRole,
        CommentRole,  // the comment's lines as shown (QStringList, at most three)
        RangeRole,    // start and end
        DurationRole, // net time now
        RunningRole,
        DayTitleRole, // headers: the day's title
        DayTotalRole, // headers: the day's total now
    };
    enum class Kind { header, entry };

    // One day of the list.
    struct Day {
        Moment start;
        int header; // its row
    };

    EntriesModel(Store& store, std::optional<QUuid> projectID, QObject* parent = nullptr);

    // Reads all the store's entries into a model kept aside, following the store, until the
    // next list of all entries takes it (takePrepared): for a quiet moment, so that the
    // journal's first open finds its rows made. Nothing when one is kept already.
    static void prepare(Store& store);
    // The model prepare() made for this store, now the caller's to parent; null when there is
    // none. It is handed out once.
    static EntriesModel* takePrepared(Store& store);

    Store& store() const { return m_store; }
    const std::optional<QUuid>& projectID() const { return m_projectID; }
    void setQuery(const QString& query);
    const QString& query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The days listed, newest first (made on asking).
    const QList<Day>& groups() const;
    Kind kind(int row) const;
    // The entry of an entry row; null for a header row. Valid until the store changes.
    const Entry* entry(int row) const;
    // The row of the entry with this id, or -1.
    int row(const QUuid& id) const;
    // The row of the day header above a row.
    int headerRow(int row) const;
    // Entries listed, over all days.
    int entryCount() const { return int(m_rows.size()) - m_dayCount; }
    // The net time of the entries listed at `now`: a search counts each entry's duration, the
    // whole list what the totals of all time count.
    double listedTotal(Moment now) const;
    // Rows of running entries (normally one).
    QList<int> runningRows() const;
    // True while the rows are being changed (between the first and the last signal).
    bool isUpdating() const { return m_updating; }

    // Reads the store's entries again and tells the views what changed.
    void reload();

    // The texts rows show, for the delegate and the tests.
    static QString titleText(const Entry& entry);
    static QString durationText(const AppLanguage& language, const Entry& entry, Moment now);
    // The total of a day at `now`: the net time of its entries, each at least 0.
    static double dayTotal(const QList<Entry>& entries, Moment now);

signals:
    // After every change of the rows (the selection is re-applied by the view).
    void reloaded();

private:
    // A row. The rows are kept back to front (FrontVector), and an entry is known by its
    // position counted from the end of the store's entries: a timer started or stopped at the
    // top of ten years of entries moves neither the rows below it nor their positions.
    struct Row {
        // Entries: the position in the store's entries counted from their end. Headers: that
        // of their day's newest entry listed, so that the rows stay ordered by it.
        qsizetype back = 0;
        Moment day;         // the start of the row's day
        QUuid id;           // null for a header
        quint64 stamp;      // changes whenever what the row shows may have changed
        double counted = 0; // what a finished entry adds to listedTotal()
        bool header = false;
        bool running = false;
        quint8 shape = 0; // ShapeRole
        bool sameKey(const Row& o) const { return id == o.id && day.secs == o.day.secs; }
    };
    using Rows = std::vector<Row>; // front to back

    // The rows of the entries listed among the store's positions `within` (all when null),
    // front to back.
    Rows build(const std::vector<qsizetype>* within) const;
    // Makes `rows` the model's rows, telling the views the rows inserted, removed and changed
    // between rows first..first+count (front rows) and the new ones.
    void replace(size_t first, size_t count, Rows&& rows);
    // Follows an edit of the store's entries told by its span; false when it cannot.
    bool follow(const Store::EntriesSpan& span);
    void storeChanged(Store::Fields fields);
    void forget();
    double counted(const Entry& e, bool searching, Moment now) const;
    int shapeOf(const Entry& e) const;
    const Row& at(int row) const { return m_rows[size_t(row)]; }
    double dayTotalAt(int header, Moment now) const;
    // The entry's project when it still exists.
    const Project* projectOf(const Entry& e) const;

    Store& m_store;
    std::optional<QUuid> m_projectID;
    QString m_query;
    // The trimmed text the rows were matched with; empty for the whole list.
    QString m_matched;
    FrontVector<Row> m_rows;
    int m_dayCount = 0;
    int m_runningCount = 0;
    // The entries' revision the rows show.
    quint64 m_revision = 0;
    // The sum of the finished entries' `counted`.
    double m_counted = 0;
    // Counts the changes of the projects: rows with a project show its name and colour.
    quint64 m_projectsSeen = 0;
    bool m_updating = false;
    // Looked up as asked, then kept: ids to indexes of m_rows.reversed().
    mutable QHash<QUuid, size_t> m_rowOf;
    mutable bool m_rowOfKnown = false;
    mutable QList<Day> m_days;
    mutable bool m_daysKnown = false;
    mutable QHash<QUuid, qsizetype> m_projectAt;
    mutable quint64 m_projectAtSeen = ~quint64(0);
};
