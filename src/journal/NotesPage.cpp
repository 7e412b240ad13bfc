#include "journal/NotesPage.h"

#include "journal/NoteEditor.h"
#include "journal/Placeholder.h"
#include "kit/Theme.h"
#include "kit/Views.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

// One row of the list: the title over the time of the last change and the preview. A selected
// row lies on the accent and takes the selected rows' text colours.
QWidget* rowWidget(const Note& note, Moment now, bool selected)
{
    const Role primary = selected ? Role::SelectedPrimary : Role::Primary;
    const Role secondary = selected ? Role::SelectedSecondary : Role::Secondary;
    auto* row = new QWidget;
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(3);
    auto* title = new TextLine(note.title(AppLanguage::shared()));
    title->setFont(Theme::font(13, QFont::DemiBold));
    title->setTint(Tint::of(primary));
    column->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* date = new TextLine(Fmt::noteDate(AppLanguage::shared(), note.updated, now));
    date->setFont(Theme::font(12));
    date->setTint(Tint::of(secondary));
    date->setElide(false);
    line->addWidget(date);
    auto* preview = new TextLine(note.preview());
    preview->setFont(Theme::font(12));
    preview->setTint(Tint::of(secondary));
    line->addWidget(preview, 1);
    column->addLayout(line);
    return row;
}

} // namespace

NotesPage::NotesPage(Store& store, QWidget* parent)
    : JournalPane(parent)
    , m_store(&store)
    , m_list(new QListWidget)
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
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_syncing) return;
        const QList<QListWidgetItem*> sel = m_list->selectedItems();
        if (!sel.isEmpty()) select(sel.first()->data(kIdRole).toUuid());
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QListWidgetItem* item = m_list->itemAt(pos);
        if (!item) return;
        const QUuid id = item->data(kIdRole).toUuid();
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
        out << m_list->item(i)->data(kIdRole).toUuid();
    return out;
}

void NotesPage::reloadList()
{
    if (!m_store) return;
    m_syncing = true;
    const QList<Note> sorted = m_store->sortedNotes();
    const Moment now = m_store->now();
    m_list->clear();
    for (const Note& n : sorted) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(kIdRole, n.id);
        QWidget* w = rowWidget(n, now, m_selection == n.id);
        item->setSizeHint(QSize(0, w->sizeHint().height()));
        m_list->setItemWidget(item, w);
        if (m_selection == n.id) item->setSelected(true);
    }
    m_syncing = false;
    m_delete->setEnabled(m_selection.has_value());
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
