/*
 * Lists the store's entries, all of them or one project's, grouped by day headers, with search, a
 * multi-selection bar and a per-second refresh of running times. EntriesModel supplies the rows,
 * EntryDelegate paints them, and EntriesView adds keyboard rules that skip headers. The selection
 * is kept as a set of entry ids in m_selected rather than in the view. It is put back into the
 * view after every model reload, so it outlives reloads and searches. A stacked widget switches
 * between the list and two empty states on each reload. Editing, splitting and exporting are not
 * done here but asked for through signals.
 */
#include "journal/EntriesList.h"

#include "journal/EntriesModel.h"
#include "journal/EntryDelegate.h"
#include "kit/AppIcon.h"
#include "kit/IconView.h"
#include "kit/LocalizedLine.h"
#include "kit/SearchField.h"
#include "kit/Shapes.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list's floating selection bar: a capsule with a thin edge.
class SelectionBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the 1-wide edge inside the widget and on whole pixels.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor material = palette().color(QPalette::Window);
        // The window colour at 0.96 opacity lets a trace of the rows under the bar show through.
        material.setAlphaF(0.96f);
        p.fillPath(capsulePath(r), material);
        p.setPen(QPen(Theme::color(Role::Primary, this, 0.1), 1));
        p.drawPath(capsulePath(r));
    }
};

// An empty list's message: a large icon and title, a description, and an optional button.
QWidget* makeEmptyState(const QString& icon, const char* title, const char* description,
                        QPushButton* button, const AppLanguage& language)
{
    // The stretches above and below centre the group vertically; the title and description go to
    // LocalizedLine with the language, not as translated text.
    auto* w = new QWidget;
    auto* box = new QVBoxLayout(w);
    box->addStretch(1);
    auto* glyph = new IconView(icon, 40);
    glyph->setTint(Tint::of(Role::Secondary));
    box->addWidget(glyph, 0, Qt::AlignHCenter);
    auto* heading = new LocalizedLine(title, language);
    heading->setFont(Theme::font(18, QFont::DemiBold));
    heading->setElide(false);
    box->addWidget(heading, 0, Qt::AlignHCenter);
    auto* text = new LocalizedLine(description, language);
    text->setFont(Theme::font(13));
    text->setTint(Tint::of(Role::Secondary));
    text->setElide(false);
    box->addWidget(text, 0, Qt::AlignHCenter);
    if (button) box->addWidget(button, 0, Qt::AlignHCenter);
    box->addStretch(1);
    return w;
}

// A list of all entries takes the model read ahead, if there is one.
EntriesModel* makeModel(Store& store, const std::optional<QUuid>& projectID, QObject* owner)
{
    // A prepared model is taken only for the all-entries list; if none is waiting, or a project is
    // set, a fresh one is built.
    EntriesModel* ready = projectID ? nullptr : EntriesModel::takePrepared(store);
    if (!ready) return new EntriesModel(store, projectID, owner);
    // A taken model is reparented, so the list owns and deletes it as it would a new one.
    ready->setParent(owner);
    return ready;
}

QIcon tinted(const QString& name, double size, const QColor& colour)
{
    // The icon is drawn at scale 2.0 in the given colour.
    return QIcon(AppIcon::image(name, size).pixmap(colour, 2.0));
}

} // namespace

QModelIndex EntriesView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = RowsView::moveCursor(action, modifiers);
    // Day headers cannot be current: step on in the same direction, or back when the list
    // ends in that direction.
    const auto isHeader = [](const QModelIndex& i) {
        return i.isValid() && !(i.flags() & Qt::ItemIsSelectable);
    };
    // A header reached by a move is replaced by the nearest entry row: first in the move's
    // direction, then back the other way.
    if (!isHeader(next)) return next;
    const int step =
        (action == MoveUp || action == MovePageUp || action == MovePrevious || action == MoveHome)
            ? -1
            : 1;
    // From row 3, Down onto a header at row 4 tries rows 5, 6 and onward; if only headers follow,
    // it tries 3, 2 and so on.
    for (int dir : {step, -step}) {
        for (int r = next.row() + dir; r >= 0 && r < model()->rowCount(); r += dir) {
            const QModelIndex i = model()->index(r, 0);
            if (!isHeader(i)) return i;
        }
    }
    // With no entry row in either direction, the current row is kept.
    return currentIndex();
}

void EntriesView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) {
        // Deletion is signalled whatever is selected; deleteSelected only removes live selected
        // entries.
        emit deletePressed();
        e->accept();
        return;
    }
    // With nothing selected yet the first arrow selects the row the keys stand on (the first
    // entry once the list has the keyboard), rather than stepping past it.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && e->modifiers() == Qt::NoModifier &&
        !selectionModel()->hasSelection() && currentIndex().isValid() &&
        (currentIndex().flags() & Qt::ItemIsSelectable)) {
        // The first plain arrow makes the current row selected instead of moving, but only when
        // the current row is an entry.
        selectionModel()->setCurrentIndex(currentIndex(), QItemSelectionModel::ClearAndSelect);
        e->accept();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        !(e->modifiers() & ~Qt::KeypadModifier)) {
        emit openPressed();
        e->accept();
        return;
    }
    RowsView::keyPressEvent(e);
}

EntriesList::EntriesList(Store& store, std::optional<QUuid> projectID, QString title,
                         QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_projectID(std::move(projectID))
    , m_title(std::move(title))
    , m_model(makeModel(store, m_projectID, this))
    , m_view(new EntriesView)
    , m_delegate(new EntryDelegate(this))
    , m_tick(new QTimer(this))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The search row comes before setUpView and connectView, which need the model and view;
    // buildStack must follow them because it puts the view into the stack.
    box->addWidget(buildSearchRow());
    setUpView();
    connectView();
    box->addWidget(buildStack(), 1);
    // The bar is built after the stack, so as a later child it lies above the list.
    buildSelectionBar();
    buildToolbarActions();

    // A running entry's duration and its day's total count up once a second, repainting only
    // the rows on screen.
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &EntriesList::tick);

    // Focus given to the list goes to the rows.
    setFocusProxy(m_view);
    // The first reload call sets the stack, the search row's visibility, the subtitle and the bar
    // for the model's current rows.
    reloaded();
}

// The search field in its rounded row; Ctrl+F reaches it.
QWidget* EntriesList::buildSearchRow()
{
    m_searchRow = new SearchField("Поиск по записям");
    m_search = m_searchRow->field();
    auto* holder = new QWidget;
    auto* sh = new QVBoxLayout(holder);
    sh->setContentsMargins(20, 10, 20, 4);
    sh->addWidget(m_searchRow);
    connect(m_searchRow, &SearchField::textChanged, this, [this](const QString& text) {
        // Every change of the search empties the selection.
        m_selected.clear();
        m_model->setQuery(text);
    });
    // Ctrl+F works anywhere in the window (the sidebar too) while the field is shown.
    auto* find = new QShortcut(QKeySequence::Find, this);
    // A window-wide shortcut fires even while focus is in the sidebar.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        // The field takes focus only while its row is shown; reloaded hides it when the scope has
        // no entries.
        if (m_search->isVisibleTo(this)) m_search->setFocus(Qt::ShortcutFocusReason);
    });
    return holder;
}

void EntriesList::setUpView()
{
    // The delegate first: the view measures the rows with it as soon as it has the model.
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setMouseTracking(true);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The wheel and arrows scroll 20 at a step.
    m_view->verticalScrollBar()->setSingleStep(20);
}

// The rows' button, double click, context menu and keys, and the selection and reloads.
void EntriesList::connectView()
{
    connect(m_delegate, &EntryDelegate::buttonClicked, this, [this](const QUuid& id) {
        // The entry is looked up again, so a click on a row whose entry has gone from the store
        // does nothing.
        const std::optional<Entry> e = m_store.entry(id);
        if (!e) return;
        if (e->isRunning())
            m_store.stop();
        else
            EntryMenu::continueEntry(m_store, *e);
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Double clicks on rows without an entry, like day headers, open nothing.
        if (const Entry* e = m_model->entry(index.row())) openEditor(*e, false);
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, &EntriesList::popUpMenu);
    connect(m_view, &EntriesView::deletePressed, this, &EntriesList::deleteSelected);
    connect(m_view, &EntriesView::openPressed, this, [this] {
        const QSet<QUuid> ids = liveSelection();
        // Enter opens the editor only when exactly one selected entry still exists.
        if (ids.size() != 1) return;
        if (const auto e = m_store.entry(*ids.begin())) openEditor(*e, false);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EntriesList::readSelection);
    connect(m_model, &EntriesModel::reloaded, this, &EntriesList::reloaded);
}

void EntriesList::popUpMenu(const QPoint& pos)
{
    const QList<MenuAction> items = menuAt(pos);
    if (items.isEmpty()) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    EntryMenu::fill(menu, items);
    // The position is in the viewport's coordinates, as indexAt in menuAt expects, and is mapped
    // to the screen from there.
    menu->popup(m_view->viewport()->mapToGlobal(pos));
}

// The list and its empty states.
QWidget* EntriesList::buildStack()
{
    auto* add = new QPushButton(L("Добавить запись"));
    // The same proposal as the toolbar's add action.
    connect(add, &QPushButton::clicked, this, [this] { openEditor(newEntry(), false); });
    m_empty = makeEmptyState(
        QStringLiteral("clock"), "Записей пока нет",
        "Наведите курсор на Notch вверху экрана и запустите таймер — или добавьте запись вручную.",
        add, m_store.language());
    m_emptySearch = makeEmptyState(QStringLiteral("search"), "Ничего не найдено",
                                   "Поиск идёт по названию, комментарию и проекту.", nullptr,
                                   m_store.language());
    // The stack holds the list, the empty list and the empty search; reloaded picks between them.
    m_stack = new QStackedWidget;
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_emptySearch);
    return m_stack;
}

// The selection bar floats over the bottom of the list.
void EntriesList::buildSelectionBar()
{
    // The bar is a child of the list but in no layout, so placeBar sets its size and place by
    // hand.
    m_bar = new SelectionBar(this);
    m_bar->setFixedHeight(42);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(16, 0, 8, 0);
    bar->setSpacing(10);
    m_barText = new TextLine;
    m_barText->setFont(Theme::font(13));
    m_barText->setElide(false);
    bar->addWidget(m_barText);
    m_merge = new QPushButton(L("Склеить"));
    connect(m_merge, &QPushButton::clicked, this, &EntriesList::mergeSelected);
    bar->addWidget(m_merge);
    m_delete = new QPushButton(L("Удалить"));
    m_delete->setProperty("destructive", true);
    connect(m_delete, &QPushButton::clicked, this, &EntriesList::deleteSelected);
    bar->addWidget(m_delete);
    m_bar->hide();
}

void EntriesList::buildToolbarActions()
{
    m_add = new QAction(L("Добавить запись"), this);
    m_add->setToolTip(L("Добавить запись вручную"));
    connect(m_add, &QAction::triggered, this, [this] { openEditor(newEntry(), false); });
    m_export = new QAction(L("Экспорт"), this);
    // Both icons are tinted with the secondary colour in this callback, not once, so they are set
    // again whenever the theme callback runs.
    Theme::follow(this, [this] {
        const QColor glyph = Theme::color(Role::Secondary, this);
        m_add->setIcon(tinted(QStringLiteral("plus"), 15, glyph));
        m_export->setIcon(tinted(QStringLiteral("upload"), 15, glyph));
    });
    m_export->setToolTip(L("Настроить и сохранить файл"));
    // Export asks for this list's project, or none for the all-entries list.
    connect(m_export, &QAction::triggered, this, [this] { emit exportRequested(m_projectID); });
}

EntriesList::~EntriesList() = default;

QWidget* EntriesList::emptyState() const
{
    // A null result means the list itself is showing.
    return m_stack->currentWidget() == m_view ? nullptr : m_stack->currentWidget();
}

bool EntriesList::entriesInScope() const
{
    // Without a project, any stored entry counts; with one, only entries of that project.
    if (!m_projectID) return !m_store.entries().isEmpty();
    for (const Entry& e : m_store.entries())
        if (e.projectID == m_projectID) return true;
    return false;
}

QString EntriesList::query() const
{
    return m_search->text();
}

void EntriesList::setQuery(const QString& text)
{
    m_search->setText(text);
}

void EntriesList::reloaded()
{
    const bool searching = !tav::Text::isBlank(m_model->query());
    // With no rows, a non-blank query shows the nothing-found state, and otherwise the no-entries
    // one.
    if (m_model->rowCount() > 0)
        m_stack->setCurrentWidget(m_view);
    else
        m_stack->setCurrentWidget(searching ? m_emptySearch : m_empty);
    const bool inScope = entriesInScope();
    // The whole search row, margins included, is hidden when the scope has no entries, and export
    // is disabled then too.
    m_searchRow->parentWidget()->setVisible(inScope);
    m_export->setEnabled(inScope);
    m_subtitle = computeSubtitle();
    // The view lost or mixed its selection during the reload; it is rebuilt from m_selected before
    // the bar is updated.
    applySelection();
    updateBar();
    emit headerChanged();
}

void EntriesList::applySelection()
{
    // The flag makes readSelection ignore the selectionChanged that this select call emits.
    m_applying = true;
    QItemSelection sel;
    for (const QUuid& id : std::as_const(m_selected)) {
        const int r = m_model->row(id);
        // Ids with no row now are skipped in the view but stay in m_selected.
        if (r < 0) continue;
        const QModelIndex i = m_model->index(r);
        sel.select(i, i);
    }
    m_view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    m_applying = false;
}

void EntriesList::readSelection()
{
    // While the model tells the view of a change its rows are half old, half new; the
    // selection is put back from m_selected once it is done.
    if (m_applying || m_model->isUpdating()) return;
    QSet<QUuid> ids;
    for (const QModelIndex& i : m_view->selectionModel()->selectedIndexes())
        if (const Entry* e = m_model->entry(i.row())) ids.insert(e->id);
    // Entries gone from the list (removed, or hidden by the search) stay out of the view's
    // selection; the ones that vanished from the store are ignored by liveSelection().
    for (const QUuid& id : std::as_const(m_selected))
        if (m_model->row(id) < 0 && m_store.contains(id)) ids.insert(id);
    m_selected = ids;
    updateBar();
}

void EntriesList::setSelection(const QSet<QUuid>& ids)
{
    // Replaces the selection and pushes it into the view at once.
    m_selected = ids;
    applySelection();
    updateBar();
}

QSet<QUuid> EntriesList::liveSelection() const
{
    QSet<QUuid> out;
    // Only ids the store still holds count towards the bar, the menu's merge check and deletion.
    for (const QUuid& id : m_selected)
        if (m_store.contains(id)) out.insert(id);
    return out;
}

QString EntriesList::selectionText() const
{
    const QSet<QUuid> ids = liveSelection();
    const Moment now = m_store.now();
    double total = 0;
    // Durations are taken at one moment, so a running entry counts up to now.
    for (const QUuid& id : ids)
        if (const auto e = m_store.entry(id)) total += e->duration(now);
    return formatL("Выбрано: %@, всего %@",
                   {QString::number(ids.size()), Fmt::short_(m_store.language(), total)});
}

void EntriesList::updateBar()
{
    const QSet<QUuid> ids = liveSelection();
    // One selected entry shows no bar; the bar is for actions on two or more.
    const bool show = ids.size() >= 2;
    if (show) {
        m_barText->setText(selectionText());
        const bool canMerge = m_store.canMerge(ids);
        m_merge->setEnabled(canMerge);
        m_merge->setToolTip(canMerge ? QString()
                                     : L("Склеить можно завершённые записи подряд за один день"));
        placeBar();
    }
    m_bar->setVisible(show);
    if (show) m_bar->raise();
}

void EntriesList::placeBar()
{
    // The width follows the bar's own size hint. For a 300-wide bar in an 800 by 600 list it sits
    // at x 250, y 544: centred and 14 above the bottom.
    const QSize size(m_bar->sizeHint().width(), 42);
    m_bar->resize(size);
    m_bar->move((width() - size.width()) / 2, height() - size.height() - 14);
}

void EntriesList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The bar is repositioned on every resize, even while hidden, so it appears in place.
    placeBar();
}

void EntriesList::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The per-second refresh runs only while the list is shown.
    m_tick->start();
}

void EntriesList::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    m_tick->stop();
}

void EntriesList::tick()
{
    // m_ticked collects the rows repainted by this tick only.
    m_ticked.clear();
    const QList<int>& running = m_model->runningRows();
    // The refresh is skipped with no running entries or while an empty state is showing.
    if (running.isEmpty() || m_stack->currentWidget() != m_view) return;
    // Only the time: the row's duration and its day's total, at places the view knows
    // without measuring anything.
    const QRect visible = m_view->viewport()->rect();
    for (int r : running) {
        // Both the running row and its day's header row are repainted, because its duration and
        // the day's total both grow.
        for (int row : {r, m_model->headerRow(r)}) {
            const QRect rect = m_view->visualRect(m_model->index(row));
            // Rows off screen, or without a valid rect, are skipped.
            if (!rect.isValid() || !rect.intersects(visible)) continue;
            m_view->viewport()->update(row == r ? EntryDelegate::durationRect(rect)
                                                : EntryDelegate::totalRect(rect));
            m_ticked.append(row);
        }
    }
}

QString EntriesList::subtitle() const
{
    return m_subtitle;
}

QString EntriesList::computeSubtitle() const
{
    // One sum over the entries listed: without a search they are all the entries in scope,
    // counted as the totals of all time count them.
    const double total = m_model->listedTotal(m_store.now());
    // A search reports how many entries matched alongside their total.
    if (!tav::Text::isBlank(m_model->query()))
        return formatL("Найдено: %@, всего %@", {QString::number(m_model->entryCount()),
                                                 Fmt::short_(m_store.language(), total)});
    // Without a search the subtitle is the total, or empty when it is zero.
    return total > 0 ? formatL("Всего %@", {Fmt::short_(m_store.language(), total)}) : QString();
}

QList<QAction*> EntriesList::toolbarActions() const
{
    return {m_add, m_export};
}

Entry EntriesList::newEntry() const
{
    const Moment now = m_store.now();
    Entry e;
    // The proposal takes the list's project, or the store's draft project on the all-entries list.
    e.projectID = m_projectID ? m_projectID : m_store.draftProjectID();
    // It covers the hour ending now; e.g. now at 14:20 gives 13:20 to 14:20.
    e.start = now - 3600.0;
    e.end = now;
    return e;
}

void EntriesList::openEditor(const Entry& entry, bool focusNote)
{
    // The entry counts as new exactly when the store does not hold its id.
    emit editRequested(entry, !m_store.contains(entry.id), focusNote);
}

QList<MenuAction> EntriesList::menuAt(const QPoint& viewportPos)
{
    const QModelIndex index = m_view->indexAt(viewportPos);
    const Entry* clicked = index.isValid() ? m_model->entry(index.row()) : nullptr;
    if (!clicked) return {};
    // A right click on a row in a selection of two or more offers the actions for the whole
    // selection, whose callback clears it.
    if (m_selected.contains(clicked->id) && m_selected.size() >= 2) {
        const QSet<QUuid> ids = m_selected;
        return EntryMenu::selectionItems(ids, m_store, [this] { setSelection({}); });
    }
    // A copy is captured, since the model's pointer may not outlive a reload.
    const Entry entry = *clicked;
    EntryMenu::Sheets sheets;
    sheets.edit = [this, entry] { openEditor(entry, false); };
    sheets.editNote = [this, entry] { openEditor(entry, true); };
    sheets.split = [this, entry] { emit splitRequested(entry); };
    return EntryMenu::items(entry, m_store, sheets);
}

void EntriesList::mergeSelected()
{
    // The ids are copied before the selection is cleared, and clearing comes before the store
    // call, so its reload finds nothing to keep selected.
    const QSet<QUuid> ids = liveSelection();
    setSelection({});
    m_store.mergeEntries(ids);
}

void EntriesList::deleteSelected()
{
    const QSet<QUuid> ids = liveSelection();
    setSelection({});
    m_store.deleteEntries(ids);
}
