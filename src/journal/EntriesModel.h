#pragma once

#include "model/DayGroup.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <optional>
#include <vector>

class Store;

// The journal's entries as one flat list: for each day (newest first) a header row, then the
// day's entries. Header rows cannot be selected. Rebuilt from the store's day groups whenever
// the entries, the projects (names match a search) or the search text change.
class EntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { KindRole = Qt::UserRole + 1, IdRole };
    enum class Kind { header, entry };

    EntriesModel(Store& store, std::optional<QUuid> projectID, QObject* parent = nullptr);

    Store& store() const { return m_store; }
    const std::optional<QUuid>& projectID() const { return m_projectID; }
    void setQuery(const QString& query);
    const QString& query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<DayGroup>& groups() const { return m_groups; }
    Kind kind(int row) const;
    // The day of a header row, or of the group an entry row belongs to.
    const DayGroup& group(int row) const;
    // The entry of an entry row; null for a header row.
    const Entry* entry(int row) const;
    // The row of the entry with this id, or -1.
    int row(const QUuid& id) const;
    // The row of the day header above a row.
    int headerRow(int row) const;
    // Entries listed, over all days.
    int entryCount() const { return int(m_rows.size()) - int(m_groups.size()); }
    // Rows of running entries (normally one).
    const QList<int>& runningRows() const { return m_running; }

    // Re-reads the day groups now.
    void reload();

signals:
    // After every reload (the selection is re-applied by the view).
    void reloaded();

private:
    struct Row {
        int group;
        int entry; // -1 for the header
    };

    Store& m_store;
    std::optional<QUuid> m_projectID;
    QString m_query;
    QList<DayGroup> m_groups;
    std::vector<Row> m_rows;
    std::vector<int> m_headerOf;
    QHash<QUuid, int> m_rowOf;
    QList<int> m_running;
};
