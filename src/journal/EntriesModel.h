#pragma once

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
        TitleRole,    // the emoji and the title, or the untitled label
        UntitledRole, // true when the label stands for an empty title
        ProjectRole,  // the project's emoji and name; null when it shows no project line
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

    Store& store() const { return m_store; }
    const std::optional<QUuid>& projectID() const { return m_projectID; }
    void setQuery(const QString& query);
    const QString& query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The days listed, newest first.
    const QList<Day>& groups() const { return m_days; }
    Kind kind(int row) const;
    // The entry of an entry row; null for a header row. Valid until the store changes.
    const Entry* entry(int row) const;
    // The row of the entry with this id, or -1.
    int row(const QUuid& id) const;
    // The row of the day header above a row.
    int headerRow(int row) const;
    // Entries listed, over all days.
    int entryCount() const { return int(m_rows.size()) - int(m_days.size()); }
    // The positions in the store's entries of the entries listed, in list order.
    const std::vector<qsizetype>& listed() const { return m_listed; }
    // Rows of running entries (normally one).
    const QList<int>& runningRows() const { return m_running; }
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
    struct Row {
        qsizetype entry; // position in the store's entries; -1 for a day header
        Moment day;
    };
    struct Key {
        QUuid id; // null for a header
        double day;
        bool operator==(const Key&) const = default;
    };
    struct Rows {
        std::vector<Row> rows;
        std::vector<Key> keys;
        std::vector<quint64> stamps; // changes whenever what the row shows may have changed
        std::vector<qsizetype> listed;
        QList<Day> days;
        QList<int> running;
    };

    Rows build(const std::vector<qsizetype>* within) const;
    void take(Rows&& rows);
    void apply(Rows&& next);
    double dayTotalAt(int header, Moment now) const;
    // The entry's project when it still exists.
    const Project* projectOf(const Entry& e) const;

    Store& m_store;
    std::optional<QUuid> m_projectID;
    QString m_query;
    // The trimmed text m_listed was matched with; empty for the whole list.
    QString m_matched;
    std::vector<Row> m_rows;
    std::vector<Key> m_keys;
    std::vector<quint64> m_stamps;
    std::vector<qsizetype> m_listed;
    QList<Day> m_days;
    QList<int> m_running;
    // Counts the changes of the projects: rows with a project show its name and colour.
    quint64 m_projectsSeen = 0;
    bool m_updating = false;
    // Looked up as asked.
    mutable QHash<QUuid, int> m_rowOf;
    mutable bool m_rowOfKnown = false;
    mutable QHash<QUuid, qsizetype> m_projectAt;
    mutable quint64 m_projectAtSeen = ~quint64(0);
};
