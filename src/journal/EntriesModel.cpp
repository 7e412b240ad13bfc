#include "journal/EntriesModel.h"

#include "store/Store.h"

EntriesModel::EntriesModel(Store& store, std::optional<QUuid> projectID, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_projectID(std::move(projectID))
{
    connect(&store, &Store::changed, this, [this](Store::Fields fields) {
        if (fields & (Store::Field::entries | Store::Field::projects)) reload();
    });
    reload();
}

void EntriesModel::setQuery(const QString& query)
{
    if (query == m_query) return;
    m_query = query;
    reload();
}

void EntriesModel::reload()
{
    beginResetModel();
    m_groups = m_store.dayGroups(m_projectID, m_query);
    m_rows.clear();
    m_headerOf.clear();
    m_rowOf.clear();
    m_running.clear();
    qsizetype total = m_groups.size();
    for (const DayGroup& g : m_groups)
        total += g.entries.size();
    m_rows.reserve(size_t(total));
    m_headerOf.reserve(size_t(total));
    m_rowOf.reserve(total);
    for (int g = 0; g < m_groups.size(); ++g) {
        const int header = int(m_rows.size());
        m_rows.push_back({g, -1});
        m_headerOf.push_back(header);
        const QList<Entry>& entries = m_groups[g].entries;
        for (int e = 0; e < entries.size(); ++e) {
            const int r = int(m_rows.size());
            m_rows.push_back({g, e});
            m_headerOf.push_back(header);
            m_rowOf.insert(entries[e].id, r);
            if (entries[e].isRunning()) m_running.append(r);
        }
    }
    endResetModel();
    emit reloaded();
}

int EntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const int r = index.row();
    switch (role) {
    case KindRole:
        return int(kind(r));
    case IdRole:
        if (const Entry* e = entry(r)) return e->id;
        return {};
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (const Entry* e = entry(r)) return e->title;
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags EntriesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Day headers take no selection; the arrow keys pass over them.
    if (kind(index.row()) == Kind::header) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

EntriesModel::Kind EntriesModel::kind(int row) const
{
    return m_rows[size_t(row)].entry < 0 ? Kind::header : Kind::entry;
}

const DayGroup& EntriesModel::group(int row) const
{
    return m_groups[m_rows[size_t(row)].group];
}

const Entry* EntriesModel::entry(int row) const
{
    if (row < 0 || row >= int(m_rows.size())) return nullptr;
    const Row& r = m_rows[size_t(row)];
    if (r.entry < 0) return nullptr;
    return &m_groups[r.group].entries[r.entry];
}

int EntriesModel::row(const QUuid& id) const
{
    return m_rowOf.value(id, -1);
}

int EntriesModel::headerRow(int row) const
{
    return m_headerOf[size_t(row)];
}
