#include "journal/NotesPage.h"

#include "journal/NoteEditor.h"
#include "journal/Placeholder.h"
#include "kit/EmojiPaint.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A row holds its note's id, text and time: the text as the row last read it, shared with the
// store's (not copied), so that a row whose note still shares that text and has that time
// shows it as it is. What the row shows is made from them as it is painted.
enum NoteRoles {
    IdRole = Qt::UserRole + 1,
    TextRole,
    UpdatedRole,
};

// The store's notes as their positions, the latest changed first, ties in stored order (as
// Store::sortedNotes() lists them, without copying them).
std::vector<qsizetype> sortedPositions(const QList<Note>& notes)
{
    std::vector<qsizetype> order(size_t(notes.size()));
    for (qsizetype i = 0; i < notes.size(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return notes[a].updated > notes[b].updated; });
    return order;
}

void fill(QListWidgetItem* item, const Note& note)
{
    item->setData(IdRole, note.id);
    item->setData(TextRole, note.text);
    item->setData(UpdatedRole, note.updated.secs);
}

bool showsAsItIs(const QListWidgetItem* item, const Note& note)
{
    return item->data(TextRole).toString().isSharedWith(note.text) &&
           item->data(UpdatedRole).toDouble() == note.updated.secs;
}

// Brings the list's rows to the store's notes. A note typed into keeps its row, or moves to
// the top once, and only its row is read again: a keystroke costs the list one row whatever
// the number of notes. Any other change of the order lists the notes anew.
void syncRows(QListWidget* list, const QList<Note>& notes)
{
    const std::vector<qsizetype> order = sortedPositions(notes);
    const int n = int(order.size());
    const auto idAt = [&](int row) { return list->item(row)->data(IdRole).toUuid(); };
    if (list->count() == n) {
        // One row out of place: the note that moved up to `first` from `last`.
        int first = 0;
        while (first < n && idAt(first) == notes[order[size_t(first)]].id)
            ++first;
        if (first < n) {
            int last = n - 1;
            while (last > first && idAt(last) == notes[order[size_t(last)]].id)
                --last;
            bool moved = idAt(last) == notes[order[size_t(first)]].id;
            for (int r = first; moved && r < last; ++r)
                moved = idAt(r) == notes[order[size_t(r + 1)]].id;
            if (moved) list->insertItem(first, list->takeItem(last));
        }
        bool same = true;
        for (int r = first; same && r < n; ++r)
            same = idAt(r) == notes[order[size_t(r)]].id;
        if (same) {
            for (int r = 0; r < n; ++r) {
                QListWidgetItem* item = list->item(r);
                const Note& note = notes[order[size_t(r)]];
                if (!showsAsItIs(item, note)) fill(item, note);
            }
            return;
        }
    }
    list->clear();
    for (qsizetype at : order)
        fill(new QListWidgetItem(list), notes[at]);
}

// One row of the list: the title over the time of the last change and the preview. Every row
// has the same height.
class NoteRowDelegate : public QStyledItemDelegate {
public:
    NoteRowDelegate(const Store& store, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_store(&store)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(0, 4 + QFontMetrics(titleFont()).height() + 3 +
                            QFontMetrics(lineFont()).height() + 4);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The item's own background (hover, selection, focus) as the style draws an item
        // without text of its own.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, p, w);

        // A selected row lies on the accent and takes the selected rows' text colours; emoji
        // are drawn in colour (EmojiPaint).
        const bool selected = option.state & QStyle::State_Selected;
        const QColor primary = Theme::color(selected ? Role::SelectedPrimary : Role::Primary, w);
        const QColor secondary =
            Theme::color(selected ? Role::SelectedSecondary : Role::Secondary, w);
        if (!m_store) return;
        const QString text = index.data(TextRole).toString();
        const Moment updated(index.data(UpdatedRole).toDouble());
        const QRect r = option.rect.adjusted(8, 4, -8, -4);
        const QFont title = titleFont();
        const QFont line = lineFont();
        const int titleHeight = QFontMetrics(title).height();
        const int lineHeight = QFontMetrics(line).height();
        p->save();
        p->setFont(title);
        p->setPen(primary);
        EmojiPaint::draw(
            *p, QRectF(r.left(), r.top(), r.width(), titleHeight), Qt::AlignVCenter,
            EmojiPaint::elided(title, Note::titleOf(text, m_store->language()), r.width()));
        const int y = r.top() + titleHeight + 3;
        const QString date = Fmt::noteDate(m_store->language(), updated, m_store->now());
        const int dateWidth = int(std::ceil(EmojiPaint::width(line, date))) + 1;
        p->setFont(line);
        p->setPen(secondary);
        EmojiPaint::draw(*p, QRectF(r.left(), y, dateWidth, lineHeight), Qt::AlignVCenter, date);
        const int left = r.left() + dateWidth + 6;
        const int room = std::max(0, r.right() + 1 - left);
        EmojiPaint::draw(*p, QRectF(left, y, room, lineHeight), Qt::AlignVCenter,
                         EmojiPaint::elided(line, Note::previewOf(text), room));
        p->restore();
    }

private:
    static QFont titleFont() { return Theme::font(13, QFont::DemiBold); }
    static QFont lineFont() { return Theme::font(12); }

    QPointer<const Store> m_store;
};

} // namespace

NotesPage::NotesPage(Store& store, QWidget* parent)
    : JournalPane(parent)
    , m_store(&store)
    , m_list(new QListWidget)
    , m_placeholder(
          new Placeholder(QStringLiteral("sticky-note"), "Заметок пока нет", store.language(),
                          "Записывайте мысли прямо в\u00A0Notch или здесь.", "Новая заметка"))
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
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row has the same height: the list lays out two thousand notes without asking.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new NoteRowDelegate(store, m_list));
    row->addWidget(m_list);
    // The page's keys go to the list: the arrows move between notes.
    setFocusProxy(m_list);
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
    m_new->setObjectName(QStringLiteral("newNote"));
    connect(m_new, &QToolButton::clicked, this, &NotesPage::create);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_selection) remove(*m_selection);
    });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing) return;
        const QModelIndexList sel = m_list->selectionModel()->selectedIndexes();
        if (!sel.isEmpty()) select(sel.first().data(IdRole).toUuid());
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex item = m_list->indexAt(pos);
        if (!item.isValid()) return;
        const QUuid id = item.data(IdRole).toUuid();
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
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->data(IdRole).toUuid();
    return out;
}

void NotesPage::reloadList()
{
    if (!m_store) return;
    m_syncing = true;
    syncRows(m_list, m_store->notes());
    m_syncing = false;
    selectRow();
    m_delete->setEnabled(m_selection.has_value());
}

void NotesPage::selectRow()
{
    int row = -1;
    for (int r = 0; m_selection && r < m_list->count() && row < 0; ++r)
        if (m_list->item(r)->data(IdRole).toUuid() == *m_selection) row = r;
    const QModelIndex index = row >= 0 ? m_list->model()->index(row, 0) : QModelIndex();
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
