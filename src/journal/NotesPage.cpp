#include "journal/NotesPage.h"

#include "journal/NoteEditor.h"
#include "journal/Placeholder.h"
#include "kit/Theme.h"
#include "kit/Views.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>

// The notes, the latest changed first, as rows of the list: positions in the store's notes,
// nothing copied. A note typed into keeps its row (or moves to the top, once) and only that row
// is told changed, so a keystroke costs the list one row whatever the number of notes.
class NotesModel : public QAbstractListModel {
public:
    enum Roles { IdRole = Qt::UserRole + 1, TitleRole, DateRole, PreviewRole };

    explicit NotesModel(Store& store, QObject* parent)
        : QAbstractListModel(parent)
        , m_store(store)
    {
        m_order = sorted();
        for (qsizetype at : m_order)
            m_ids.push_back(store.notes()[at].id);
        m_stamps = stamps(m_order);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_order.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Note* note = at(index.row());
        if (!note) return {};
        switch (role) {
        case IdRole:
            return note->id;
        case Qt::DisplayRole:
        case TitleRole:
            return note->title(m_store.language());
        case DateRole:
            return Fmt::noteDate(m_store.language(), note->updated, m_store.now());
        case PreviewRole:
            return note->preview();
        default:
            return {};
        }
    }

    QUuid id(int row) const
    {
        const Note* note = at(row);
        return note ? note->id : QUuid();
    }
    int row(const QUuid& id) const
    {
        const QList<Note>& notes = m_store.notes();
        for (size_t r = 0; r < m_order.size(); ++r)
            if (m_order[r] < notes.size() && notes[m_order[r]].id == id) return int(r);
        return -1;
    }

    // Reads the store's notes again: the same order tells the changed rows only.
    void reload()
    {
        const std::vector<qsizetype> order = sorted();
        std::vector<quint64> next = stamps(order);
        if (sameIds(order)) {
            m_order = order;
            for (size_t r = 0; r < next.size(); ++r) {
                if (next[r] == m_stamps[r]) continue;
                m_stamps[r] = next[r];
                emit dataChanged(index(int(r)), index(int(r)));
            }
            return;
        }
        beginResetModel();
        m_order = order;
        m_stamps = std::move(next);
        m_ids.clear();
        for (qsizetype at : m_order)
            m_ids.push_back(m_store.notes()[at].id);
        endResetModel();
    }

private:
    const Note* at(int row) const
    {
        if (row < 0 || row >= int(m_order.size())) return nullptr;
        const QList<Note>& notes = m_store.notes();
        const qsizetype at = m_order[size_t(row)];
        return at < notes.size() ? &notes[at] : nullptr;
    }
    // Store::sortedNotes() as positions: by the last change, latest first, ties in stored
    // order.
    std::vector<qsizetype> sorted() const
    {
        const QList<Note>& notes = m_store.notes();
        std::vector<qsizetype> order(size_t(notes.size()));
        for (qsizetype i = 0; i < notes.size(); ++i)
            order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return notes[a].updated > notes[b].updated;
        });
        return order;
    }
    // What a row shows changes with the note's text and time.
    std::vector<quint64> stamps(const std::vector<qsizetype>& order) const
    {
        const QList<Note>& notes = m_store.notes();
        std::vector<quint64> out;
        out.reserve(order.size());
        for (qsizetype at : order)
            out.push_back(quint64(qHashMulti(0, notes[at].text, notes[at].updated.secs)));
        return out;
    }
    bool sameIds(const std::vector<qsizetype>& order) const
    {
        if (order.size() != m_ids.size()) return false;
        const QList<Note>& notes = m_store.notes();
        for (size_t r = 0; r < order.size(); ++r)
            if (notes[order[r]].id != m_ids[r]) return false;
        return true;
    }

    Store& m_store;
    std::vector<qsizetype> m_order;
    std::vector<QUuid> m_ids;
    std::vector<quint64> m_stamps;
};

namespace {

// One row of the list: the title over the time of the last change and the preview. Every row
// has the same height.
class NoteRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(NotesPage::listWidth, 4 + QFontMetrics(titleFont()).height() + 3 +
                                               QFontMetrics(lineFont()).height() + 4);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The item's own background (hover, selection) as the style draws it.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, QModelIndex());
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, p, w);

        const bool selected = option.state & QStyle::State_Selected;
        const QColor primary = selected ? option.palette.color(QPalette::HighlightedText)
                                        : Theme::color(Role::Primary, w);
        QColor secondary = selected ? primary : Theme::color(Role::Secondary, w);
        if (selected) secondary.setAlphaF(0.8f);
        const QRect r = option.rect.adjusted(8, 4, -8, -4);
        const QFont title = titleFont();
        const QFont line = lineFont();
        const QFontMetrics tm(title);
        const QFontMetrics lm(line);
        p->save();
        p->setFont(title);
        p->setPen(primary);
        p->drawText(
            QRect(r.left(), r.top(), r.width(), tm.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            tm.elidedText(index.data(NotesModel::TitleRole).toString(), Qt::ElideRight, r.width()));
        const int y = r.top() + tm.height() + 3;
        const QString date = index.data(NotesModel::DateRole).toString();
        const int dateWidth = lm.horizontalAdvance(date) + 1;
        p->setFont(line);
        p->setPen(secondary);
        p->drawText(QRect(r.left(), y, dateWidth, lm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, date);
        const int left = r.left() + dateWidth + 6;
        p->drawText(QRect(left, y, r.right() + 1 - left, lm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    lm.elidedText(index.data(NotesModel::PreviewRole).toString(), Qt::ElideRight,
                                  r.right() + 1 - left));
        p->restore();
    }

private:
    static QFont titleFont() { return Theme::font(13, QFont::DemiBold); }
    static QFont lineFont() { return Theme::font(12); }
};

} // namespace

NotesPage::NotesPage(Store& store, QWidget* parent)
    : JournalPane(parent)
    , m_store(&store)
    , m_model(new NotesModel(store, this))
    , m_list(new QListView)
    , m_placeholder(new Placeholder(QStringLiteral("sticky-note"), "Заметок пока нет",
                                    "Записывайте мысли прямо в\u00A0Notch или здесь.",
                                    "Новая заметка"))
    , m_new(new ToolbarButton("Новая заметка", QStringLiteral("square-pen"), "Новая заметка", this))
    , m_delete(new ToolbarButton("Удалить", QStringLiteral("trash-2"), "Удалить заметку", this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_list->setFixedWidth(listWidth);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setSpacing(2);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new NoteRowDelegate(m_list));
    m_list->setModel(m_model);
    row->addWidget(m_list);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("color: rgba(127,127,127,60);"));
    row->addWidget(divider);
    auto* detail = new QWidget;
    m_detail = new QStackedLayout(detail);
    m_detail->addWidget(m_placeholder);
    row->addWidget(detail, 1);

    connect(m_placeholder->actionButton(), &QPushButton::clicked, this, &NotesPage::create);
    connect(m_new, &QToolButton::clicked, this, &NotesPage::create);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_selection) remove(*m_selection);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing) return;
        const QModelIndexList sel = m_list->selectionModel()->selectedIndexes();
        if (!sel.isEmpty()) select(m_model->id(sel.first().row()));
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex item = m_list->indexAt(pos);
        if (!item.isValid()) return;
        const QUuid id = m_model->id(item.row());
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* del = menu->addAction(L("Удалить"));
        connect(del, &QAction::triggered, this, [this, id] { remove(id); });
        menu->popup(m_list->viewport()->mapToGlobal(pos));
    });
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (!(f & Store::Field::notes)) return;
        reloadList();
        refreshPlaceholder();
        emit headerChanged();
    });
    reloadList();
    showDetail();
}

NotesPage::~NotesPage()
{
    // Leaving the page: every blank note goes, except one the notch has open.
    if (!m_store) return;
    m_store->heldNotes().release(this);
    m_store->dropBlankNotes();
}

QString NotesPage::title() const
{
    return L("Заметки");
}

QString NotesPage::subtitle() const
{
    const qsizetype n = m_store ? m_store->notes().size() : 0;
    return n == 0 ? QString() : formatL("%lld", {QString::number(n)});
}

QList<QWidget*> NotesPage::toolbarWidgets() const
{
    return {m_new, m_delete};
}

void NotesPage::showEvent(QShowEvent* e)
{
    JournalPane::showEvent(e);
    if (m_shown) return;
    m_shown = true;
    // The first selection: the latest changed note.
    if (!m_selection && m_store) {
        const QList<Note> sorted = m_store->sortedNotes();
        if (!sorted.isEmpty()) setSelection(sorted.first().id);
    }
}

void NotesPage::select(std::optional<QUuid> id)
{
    setSelection(std::move(id));
}

void NotesPage::setSelection(std::optional<QUuid> id)
{
    if (!m_store || id == m_selection) return;
    m_selection = id;
    // The note shown is held for as long as it is shown; the blank notes besides it go (those
    // that the notch has open stay).
    if (id)
        m_store->heldNotes().hold(this, *id);
    else
        m_store->heldNotes().release(this);
    m_store->dropBlankNotes();
    reloadList();
    showDetail();
}

void NotesPage::create()
{
    if (!m_store) return;
    Store& store = *m_store;
    store.heldNotes().release(this);
    store.dropBlankNotes();
    Note note;
    note.created = store.now();
    note.updated = note.created;
    store.editNotes([&](QList<Note>& notes) { notes.append(note); });
    m_editorFocused = true;
    setSelection(note.id);
}

void NotesPage::remove(const QUuid& id)
{
    if (!m_store) return;
    Store& store = *m_store;
    QList<QUuid> before;
    for (const Note& n : store.sortedNotes())
        before << n.id;
    store.deleteNote(id);
    if (m_selection != id) return;
    const qsizetype p = std::max<qsizetype>(0, before.indexOf(id));
    const QList<Note> after = store.sortedNotes();
    if (after.isEmpty())
        setSelection(std::nullopt);
    else
        setSelection(p < after.size() ? after.at(p).id : after.last().id);
    // The selection may not have changed (a note that was already gone): show the state anew.
    showDetail();
}

QList<QUuid> NotesPage::listedIds() const
{
    QList<QUuid> out;
    for (int i = 0; i < m_model->rowCount(); ++i)
        out << m_model->id(i);
    return out;
}

void NotesPage::reloadList()
{
    if (!m_store) return;
    m_syncing = true;
    m_model->reload();
    m_syncing = false;
    selectRow();
    m_delete->setEnabled(m_selection.has_value());
}

void NotesPage::selectRow()
{
    const int row = m_selection ? m_model->row(*m_selection) : -1;
    const QModelIndex index = row >= 0 ? m_model->index(row) : QModelIndex();
    const QModelIndexList shown = m_list->selectionModel()->selectedIndexes();
    if (shown.size() == (row >= 0 ? 1 : 0) && (row < 0 || shown.first() == index)) return;
    m_syncing = true;
    if (index.isValid())
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        m_list->selectionModel()->clearSelection();
    m_syncing = false;
}

void NotesPage::showDetail()
{
    const bool found = m_store && m_selection && m_store->note(*m_selection);
    if (m_editor && (!found || m_editor->id() != *m_selection)) {
        m_detail->removeWidget(m_editor);
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    if (found && !m_editor) {
        m_editor = new NoteEditor(*m_store, *m_selection, m_editorFocused);
        m_editorFocused = false;
        m_detail->addWidget(m_editor);
    }
    m_detail->setCurrentWidget(m_editor ? static_cast<QWidget*>(m_editor) : m_placeholder);
    refreshPlaceholder();
    m_delete->setEnabled(m_selection.has_value());
}

void NotesPage::refreshPlaceholder()
{
    if (!m_store) return;
    m_placeholder->setLabel(m_store->notes().isEmpty() ? "Заметок пока нет" : "Выберите заметку");
    // A selected note deleted elsewhere leaves the editor for the placeholder.
    if (m_editor && !m_store->note(m_editor->id())) showDetail();
}
