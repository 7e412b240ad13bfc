/*
 * Draws the task board as a sideways-scrolling row of columns built by TaskBoard::columns. Columns
 * that hide when empty are gathered into a narrow list after the rest. TaskBoardView rebuilds on
 * store changes to tasks, projects, entries or the draft project, keeps column views by id, and
 * splits the viewport's width among them. Each TaskColumnView stacks a title pill, a count, a
 * TaskColumnCards and an add row. TaskColumnCards paints cards itself from measured heights and
 * makes live TaskCard widgets on demand, mostly for the card under the pointer, then sweeps idle
 * ones away. Drops on a column or an empty row go through TaskBoardView::dropOn.
 */
#include "journal/TaskBoardView.h"

#include "journal/TaskCard.h"
#include "journal/TaskCardPaint.h"
#include "kit/AppIcon.h"
#include "kit/LocalizedLine.h"
#include "kit/ProjectColors.h"
#include "model/Cal.h"
#include "model/Extra.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

// Maps a dot's role to a theme or system colour. A project dot uses its project colour, and a role
// the switch does not list falls back to the primary colour.
QColor columnDotColor(const ColumnDot& dot, const QWidget* w)
{
    switch (dot.role) {
    case ColumnDot::Role::accent:
        return Theme::color(Role::Accent, w);
    case ColumnDot::Role::red:
        return Theme::system(SystemColor::Red);
    case ColumnDot::Role::orange:
        return Theme::system(SystemColor::Orange);
    case ColumnDot::Role::yellow:
        return Theme::system(SystemColor::Yellow);
    case ColumnDot::Role::green:
        return Theme::system(SystemColor::Green);
    case ColumnDot::Role::project:
        return ProjectColorGui::color(dot.color);
    }
    return Theme::color(Role::Primary, w);
}

namespace {

// A column's tint: its dot's colour, the primary colour without one.
QColor tintOf(const TaskColumn& column, const QWidget* w)
{
    return column.dot ? columnDotColor(*column.dot, w) : Theme::color(Role::Primary, w);
}

QColor faded(QColor c, double opacity)
{
    // Scales the existing alpha, so an already translucent colour gets fainter still: alpha 0.5 at
    // opacity 0.16 gives 0.08.
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

// The column's title pill: the dot and the title on a capsule of the column's tint.
class ColumnPill : public QWidget {
public:
    explicit ColumnPill(QWidget* parent)
        : QWidget(parent)
    {
        setFont(Theme::font(12, QFont::Medium));
    }
    void set(const TaskColumn& column)
    {
        // The board sets every column again at each change of the store: a title is measured
        // when it changes (an emoji in it has the font's fallbacks looked through each time).
        if (m_titleWidth < 0 || column.title != m_title)
            m_titleWidth = fontMetrics().horizontalAdvance(column.title);
        m_title = column.title;
        m_dot = column.dot;
        m_tint = tintOf(column, this);
        m_dotColor = column.dot ? columnDotColor(*column.dot, this) : QColor();
        // A fixed size keeps the header layout from stretching the pill beyond its text.
        setFixedSize(sizeHint());
        update();
    }
    QSize sizeHint() const override
    {
        // The width is 8 of padding, plus 7 for the dot and 5 for its gap when there is a dot,
        // plus the title width, plus 8 more. A 60-wide title with a dot gives 88 × 22. An
        // unmeasured width of -1 counts as 0.
        const int dot = m_dot ? 7 + 5 : 0;
        return QSize(8 + dot + std::max(0, m_titleWidth) + 8, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The capsule is the tint at 16% of its alpha, while the title is drawn in the primary
        // colour.
        p.fillPath(capsulePath(QRectF(rect())), faded(m_tint, 0.16));
        double x = 8;
        if (m_dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_dotColor);
            p.drawEllipse(QRectF(x, (height() - 7) / 2.0, 7, 7));
            // The step of 12 is the 7-wide dot plus its 5 gap, as in sizeHint.
            x += 12;
        }
        p.setPen(Theme::color(Role::Primary, this));
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::TextSingleLine,
                   m_title);
    }

private:
    QString m_title;
    int m_titleWidth = -1;
    std::optional<ColumnDot> m_dot;
    QColor m_tint;
    QColor m_dotColor;
};

} // namespace

// ---- BoardGhostButton

BoardGhostButton::BoardGhostButton(QWidget* parent)
    : PaintedButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(13));
    setFixedHeight(30);
    setAccessibleName(L("Новая задача"));
}

QSize BoardGhostButton::sizeHint() const
{
    return QSize(120, 30);
}

void BoardGhostButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered())
        p.fillPath(roundedPath(QRectF(rect()), 7), Theme::color(Role::Primary, this, 0.06));
    // Hovering shades the background and deepens the icon and text from 42% to 75% of the primary
    // colour.
    const QColor ink = Theme::color(Role::Primary, this, isHovered() ? 0.75 : 0.42);
    const AppIcon::Image& img = AppIcon::image(QStringLiteral("plus"), 12);
    QRectF icon(8, (height() - img.side()) / 2.0, img.side(), img.side());
    img.paint(p, icon, ink);
    p.setPen(ink);
    p.drawText(QRectF(icon.right() + 6, 0, width(), height()),
               Qt::AlignVCenter | Qt::TextSingleLine, L("Новая задача"));
}

// ---- BoardAddField

void BoardAddField::keyPressEvent(QKeyEvent* e)
{
    // Escape is handled here and reported as escaped, so the line edit's own handler never sees
    // it.
    if (e->key() == Qt::Key_Escape) {
        emit escaped();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void BoardAddField::focusOutEvent(QFocusEvent* e)
{
    // focusLost is emitted only after the base handler has finished with the focus change.
    QLineEdit::focusOutEvent(e);
    emit focusLost();
}

// ---- TaskColumnCards

namespace {
// The gap between two cards.
constexpr int cardGap = 6;
} // namespace

TaskColumnCards::TaskColumnCards(Store& store, TaskLayout layout, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_layout(layout)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height starts at 0; relayout sets it to the model's content height once the cards are
    // measured.
    setFixedHeight(0);
}

void TaskColumnCards::setTasks(const QList<TodoTask>& tasks)
{
    m_model.setTasks(tasks);
    // Live cards whose task is still listed are updated in place. The others are taken out of
    // m_made here and handed to drop after the loop.
    QList<TaskCard*> gone;
    for (auto it = m_made.begin(); it != m_made.end();) {
        const int card = m_model.card(it.key());
        if (card >= 0) {
            (*it)->setTask(m_model.task(card));
            ++it;
            continue;
        }
        gone << *it;
        it = m_made.erase(it);
    }
    for (TaskCard* card : gone)
        drop(card);
    measure();
}

void TaskColumnCards::drop(TaskCard* card)
{
    card->hide();
    // A card that is being dragged (its task dropped elsewhere) goes once its drag is over.
    if (card != m_dragged) card->deleteLater();
}

void TaskColumnCards::setCardWidth(int width, bool measureNow)
{
    // An unchanged width skips the re-measure. With measureNow false the measuring is left to a
    // later call, as in refresh, where setColumn measures right after.
    if (width == m_width) return;
    m_width = width;
    if (measureNow) measure();
}

QRect TaskColumnCards::cardRect(int card) const
{
    // Geometry comes from the model's placed top and height for that card, at the column's card
    // width.
    return QRect(0, m_model.top(card), m_width, m_model.height(card));
}

TaskCard* TaskColumnCards::card(const QUuid& id)
{
    const int card = m_model.card(id);
    // Asking for a card makes its live widget if none exists yet; an id not in this column gives
    // null.
    return card < 0 ? nullptr : make(card);
}

QList<TaskCard*> TaskColumnCards::cards()
{
    QList<TaskCard*> out;
    // Makes a live widget for every card. The next sweep removes each one that is not busy.
    for (int i = 0; i < m_model.count(); ++i)
        out << make(i);
    return out;
}

TaskCard* TaskColumnCards::make(int index)
{
    const TodoTask& task = m_model.task(index);
    // Reuses the live card for this task if there is one. Otherwise it creates a card, filters its
    // events for Leave, routes its drag start to startDrag, places it at its model rect, and lets
    // relayout pick up the card's own height.
    if (TaskCard* made = m_made.value(task.id)) return made;
    auto* card = new TaskCard(m_store, task, m_layout, this);
    card->installEventFilter(this);
    connect(card, &TaskCard::dragStarted, this,
            [this, card](const QPoint& at) { startDrag(card, at); });
    m_made.insert(task.id, card);
    card->setGeometry(cardRect(index));
    card->show();
    relayout();
    return card;
}

bool TaskColumnCards::isBusy(const TaskCard* card) const
{
    // A card stays live while it is hovered, while isChecking is true, while it has a rename
    // dialog, or while it is being dragged.
    return card->isHovered() || card->isChecking() || card->renameDialog() || card == m_dragged;
}

void TaskColumnCards::workAt(const QPoint& at)
{
    // The card under the pointer's y becomes live and hovered. Every other live card loses its
    // hover, and sweep then removes those that are not busy.
    const int index = m_model.cardAt(at.y());
    TaskCard* here = nullptr;
    if (index >= 0) {
        here = make(index);
        here->setHovered(true);
    }
    // The column itself has the pointer: no other card is under it.
    for (TaskCard* card : std::as_const(m_made))
        if (card != here) card->setHovered(false);
    sweep();
}

void TaskColumnCards::sweep()
{
    // Clearing the flag lets sweepLater queue another sweep, whether this run came from the timer
    // or from a direct call.
    m_sweepQueued = false;
    // A menu of a card runs on: its card stays until it is over.
    if (m_dragged || QApplication::activePopupWidget()) return;
    bool gone = false;
    for (auto it = m_made.begin(); it != m_made.end();) {
        TaskCard* card = *it;
        if (isBusy(card)) {
            ++it;
            continue;
        }
        it = m_made.erase(it);
        card->hide();
        card->deleteLater();
        gone = true;
    }
    if (gone) {
        // Clearing m_placed stops relayout from matching the old heights, so the cards are placed
        // again with the removed cards' painted heights.
        m_placed.clear();
        relayout();
    }
}

void TaskColumnCards::sweepLater()
{
    if (m_sweepQueued) return;
    m_sweepQueued = true;
    // The zero timer runs the sweep once control returns to the event loop. Repeated requests
    // before then merge into one.
    QTimer::singleShot(0, this, &TaskColumnCards::sweep);
}

void TaskColumnCards::startDrag(TaskCard* card, const QPoint& at)
{
    // exec runs a nested event loop, during which a store change can delete this column. The
    // QPointer tells whether it survived.
    QPointer<TaskColumnCards> self(this);
    m_dragged = card;
    auto* drag = new QDrag(this);
    drag->setMimeData(TaskViews::dragData(card->task().id));
    drag->setPixmap(card->grab());
    drag->setHotSpot(at);
    // With both actions offered, move is the default.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    if (!self) return;
    drag->deleteLater();
    if (m_dragged) {
        // The pointer left the card during the drag without telling it.
        const QPoint at = m_dragged->mapFromGlobal(QCursor::pos());
        m_dragged->setHovered(m_dragged->isVisible() && m_dragged->rect().contains(at));
        // A card whose task went elsewhere during the drag goes now.
        if (!m_made.values().contains(m_dragged.data())) m_dragged->deleteLater();
    }
    m_dragged = nullptr;
    sweepLater();
}

void TaskColumnCards::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    // Only moves with no button held choose the card being worked on.
    if (e->buttons() == Qt::NoButton) workAt(e->position().toPoint());
}

void TaskColumnCards::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // Leaving the column queues a sweep of cards that are no longer busy.
    sweepLater();
}

void TaskColumnCards::wheelEvent(QWheelEvent* e)
{
    // The scroll area moves the cards under a still pointer: the card now under it becomes the
    // one worked on once the board has moved.
    e->ignore();
    // The zero timer runs after the scroll area has handled the ignored wheel. self guards against
    // the column being deleted meanwhile.
    QPointer<TaskColumnCards> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        if (self->underMouse())
            self->workAt(self->mapFromGlobal(QCursor::pos()));
        else
            self->sweep();
    });
}

bool TaskColumnCards::event(QEvent* e)
{
    // A card changed its height (its hover leaves its title less room): the cards below move.
    if (e->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(e);
}

void TaskColumnCards::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A font or style change alters the painted heights, so every card is measured again.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) measure();
}

bool TaskColumnCards::eventFilter(QObject* watched, QEvent* e)
{
    // A live card's Leave event queues a sweep, so the card can go once it is no longer hovered.
    if (e->type() == QEvent::Leave && qobject_cast<TaskCard*>(watched)) sweepLater();
    return QWidget::eventFilter(watched, e);
}

void TaskColumnCards::measure()
{
    // A column not shown yet is measured once it shows, at the width its board gives it then.
    if (!isVisible()) {
        // m_stale leaves the measuring to showEvent or paintEvent. The column shows itself only
        // when it has tasks, and measuring goes on here only if it is then visible.
        m_stale = true;
        setVisible(m_model.count() > 0);
        if (!isVisible()) return;
    }
    m_stale = false;
    // The paint context reads the due-dates extra setting once per measure. Each painted height
    // comes from the task's look with both flags false, at the current card width.
    m_context.emplace(m_store, m_layout,
                      Settings::get(m_store.defaults(), Settings::extra[Extra::dueDates]));
    m_painted.resize(size_t(m_model.count()));
    for (int i = 0; i < m_model.count(); ++i)
        m_painted[size_t(i)] =
            TaskCardPaint::height(m_context->look(m_model.task(i), false, false), m_width);
    m_placed.clear();
    relayout();
}

void TaskColumnCards::relayout()
{
    if (m_painted.size() != size_t(m_model.count())) return;
    std::vector<int> heights = m_painted;
    // A live card uses its own look's height, which can differ from the painted one, for example
    // while it is hovered.
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
        heights[size_t(m_model.card(it.key()))] = TaskCardPaint::height((*it)->look(), m_width);
    // The width is appended so that a change of width alone also differs from m_placed.
    heights.push_back(m_width);
    // When no height changed, nothing moves.
    if (heights == m_placed) return;
    m_placed = std::move(heights);
    // Cards stack with cardGap between them: heights 40 and 52 put the second card's top 46 below
    // the first's.
    m_model.place(m_placed, cardGap);
    for (auto it = m_made.cbegin(); it != m_made.cend(); ++it)
        (*it)->setGeometry(cardRect(m_model.card(it.key())));
    // The column is exactly as tall as its placed cards, so the panel around it grows with them.
    setFixedHeight(m_model.contentHeight());
    // Without cards the column leaves no room for them.
    setVisible(m_model.count() > 0);
    update();
}

void TaskColumnCards::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Its board has laid itself out and shared its width before its columns show.
    if (m_stale) measure();
}

void TaskColumnCards::paintEvent(QPaintEvent* e)
{
    if (m_stale) measure();
    // A column still hidden when measured has no context yet, so nothing is drawn.
    if (!m_context || m_stale) return;
    QPainter p(this);
    const QRect dirty = e->rect();
    // Only cards whose rows meet the dirty rect are drawn, starting at firstFrom(top). Live cards
    // are skipped because they paint themselves.
    for (int i = m_model.firstFrom(dirty.top());
         i < m_model.count() && m_model.top(i) <= dirty.bottom(); ++i) {
        const TodoTask& task = m_model.task(i);
        if (m_made.contains(task.id)) continue;
        TaskCardPaint::paint(p, m_context->look(task, false, false), cardRect(i), this);
    }
}

// ---- TaskColumnView

TaskColumnView::TaskColumnView(Store& store, const TaskColumn& column, TaskLayout layout,
                               QWidget* parent, int columnWidth)
    : QWidget(parent)
    , m_store(store)
    , m_column(column)
    , m_layout(layout)
{
    setAcceptDrops(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    outer->addWidget(m_panel);
    // The stretch keeps the tinted panel at its content's height, at the top of the column.
    outer->addStretch(1);

    auto* box = new QVBoxLayout(m_panel);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(7);
    m_pill = new ColumnPill(m_panel);
    m_count = new TextLine(QString(), m_panel);
    m_count->setFont(Theme::font(12));
    m_count->setTint(Tint::of(Role::Secondary));
    m_count->setElide(false);
    header->addWidget(m_pill);
    header->addWidget(m_count);
    header->addStretch(1);
    box->addLayout(header);
    m_cards = new TaskColumnCards(store, layout, m_panel);
    box->addWidget(m_cards);

    m_ghost = new BoardGhostButton(m_panel);
    box->addWidget(m_ghost);
    m_box = box;
    connect(m_ghost, &QAbstractButton::clicked, this, &TaskColumnView::beginAdding);
    // The width is set before setColumn, so the first measure of the cards happens at the real
    // width.
    setColumnWidth(columnWidth, false);
    setColumn(column);
}

void TaskColumnView::setColumnWidth(int w, bool measure)
{
    // A column 240 wide gives cards 240 - 16 = 224 wide.
    setFixedWidth(w);
    // The panel's padding on either side.
    m_cards->setCardWidth(w - 16, measure);
}

void TaskColumnView::makeField()
{
    // The add field is made once, on the first add, and appended below the ghost button in the
    // panel's layout.
    if (m_field) return;
    m_field = new BoardAddField(m_panel);
    m_field->setPlaceholderText(L("Название задачи"));
    m_field->setFrame(false);
    m_field->setFont(Theme::font(13));
    m_field->setFixedHeight(34);
    m_field->setTextMargins(10, 0, 10, 0);
    QPalette fp = m_field->palette();
    fp.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(fp);
    m_field->hide();
    m_box->addWidget(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, &TaskColumnView::commit);
    connect(m_field, &BoardAddField::escaped, this, &TaskColumnView::cancelAdding);
    // Losing focus commits the draft and closes the field. It is ignored when no add is in
    // progress or while closeField is already running.
    connect(m_field, &BoardAddField::focusLost, this, [this] {
        if (!m_adding || m_closing) return;
        commit();
        closeField();
    });
}

void TaskColumnView::setColumn(const TaskColumn& column)
{
    m_column = column;
    // m_pill always holds the ColumnPill made in the constructor.
    static_cast<ColumnPill*>(m_pill)->set(column);
    m_count->setText(countText());
    m_cards->setTasks(column.tasks);
    const bool adds = bool(column.add);
    // A column without an add action shows neither the ghost button nor the field.
    m_ghost->setVisible(adds && !m_adding);
    if (m_field) m_field->setVisible(adds && m_adding);
    update();
}

QList<TaskCard*> TaskColumnView::cards() const
{
    return m_cards->cards();
}

TaskCard* TaskColumnView::card(const QUuid& id) const
{
    return m_cards->card(id);
}

QString TaskColumnView::countText() const
{
    // The count is the number of tasks in the column, including tasks not shown as live cards.
    return QString::number(m_column.tasks.size());
}

void TaskColumnView::beginAdding()
{
    if (!m_column.add) return;
    makeField();
    m_adding = true;
    m_ghost->hide();
    m_field->show();
    // The focus goes to the field once the click that opened it is over.
    QPointer<BoardAddField> field(m_field);
    QTimer::singleShot(0, this, [field] {
        if (field) field->setFocus(Qt::OtherFocusReason);
    });
}

void TaskColumnView::commit()
{
    if (!m_field) return;
    const QString draft = m_field->text();
    // A blank draft, or a column without an add action, does nothing. After an add, the field
    // clears and keeps focus for the next task.
    if (tav::Text::isBlank(draft) || !m_column.add) return;
    m_column.add(m_store, draft);
    m_field->clear();
    m_field->setFocus(Qt::OtherFocusReason);
}

void TaskColumnView::cancelAdding()
{
    closeField();
}

void TaskColumnView::closeField()
{
    // m_closing is raised while the field hides, so a focusLost sent during the hide does not
    // commit again.
    m_closing = true;
    m_adding = false;
    if (m_field) {
        m_field->clear();
        m_field->hide();
    }
    m_ghost->setVisible(bool(m_column.add));
    m_closing = false;
}

void TaskColumnView::setTargeted(bool targeted)
{
    if (targeted == m_targeted) return;
    m_targeted = targeted;
    update();
}

void TaskColumnView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel of a column of thousands is far taller than the screen: it is drawn only a
    // little beyond what is repainted, where its cut ends and their corners are not seen.
    QRectF r = QRectF(m_panel->geometry());
    // With the 24 margin, repainting y 1000–1100 of a panel 50,000 tall fills only 976–1124.
    const QRectF near = QRectF(e->rect()).adjusted(0, -24, 0, 24);
    r.setTop(std::max(r.top(), near.top()));
    r.setBottom(std::min(r.bottom(), near.bottom()));
    if (r.height() <= 0) return;
    const QPainterPath path = roundedPath(r, 10);
    // A targeted column uses 14% of its tint, plus an accent outline inset by half its 1.5 pen;
    // otherwise it uses 5%.
    p.fillPath(path, faded(tintOf(m_column, this), m_targeted ? 0.14 : 0.05));
    if (m_targeted) {
        p.setPen(QPen(Theme::color(Role::Accent, this, 0.7), 1.5));
        p.drawPath(roundedPath(r.adjusted(0.75, 0.75, -0.75, -0.75), 9.25));
    }
}

void TaskColumnView::dragEnterEvent(QDragEnterEvent* e)
{
    // Only drags that carry text are considered at all.
    if (!e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    // A column that takes no drop never lights up, and refuses the drag.
    setTargeted(bool(m_column.drop));
    if (m_column.drop)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TaskColumnView::dragMoveEvent(QDragMoveEvent* e)
{
    // Each move is accepted on the same terms as the enter.
    if (m_column.drop && e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TaskColumnView::dragLeaveEvent(QDragLeaveEvent* e)
{
    QWidget::dragLeaveEvent(e);
    setTargeted(false);
}

void TaskColumnView::dropEvent(QDropEvent* e)
{
    setTargeted(false);
    // The action may rebuild the board; the column itself stays.
    const TaskColumn column = m_column;
    // dropOn passes every dropped id to the copied column's drop action.
    if (TaskBoardView::dropOn(column, m_store, e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// ---- EmptyColumnRow

EmptyColumnRow::EmptyColumnRow(Store& store, const TaskColumn& column, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_column(column)
{
    setAcceptDrops(true);
    setFont(Theme::font(13));
    setFixedHeight(28);
}

QSize EmptyColumnRow::sizeHint() const
{
    return QSize(194, 28);
}

void EmptyColumnRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_targeted)
        p.fillPath(roundedPath(QRectF(rect()), 7), Theme::color(Role::Accent, this, 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(m_column.dot ? columnDotColor(*m_column.dot, this)
                            : Theme::color(Role::Primary, this, 0.25));
    p.drawEllipse(QRectF(8, (height() - 7) / 2.0, 7, 7));
    p.setPen(Theme::color(Role::Secondary, this));
    // The text starts past the 8 inset, the 7 dot and a 7 gap. It is elided to the width left
    // after an 8 inset on the right.
    const QRectF text(22, 0, width() - 30, height());
    p.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(m_column.title, Qt::ElideRight, int(text.width())));
}

void EmptyColumnRow::dragEnterEvent(QDragEnterEvent* e)
{
    if (!e->mimeData()->hasText() || !m_column.drop) {
        e->ignore();
        return;
    }
    m_targeted = true;
    update();
    e->acceptProposedAction();
}

void EmptyColumnRow::dragLeaveEvent(QDragLeaveEvent* e)
{
    QWidget::dragLeaveEvent(e);
    m_targeted = false;
    update();
}

void EmptyColumnRow::dropEvent(QDropEvent* e)
{
    m_targeted = false;
    update();
    // The column is copied first, as in TaskColumnView, because the drop may rebuild the board.
    const TaskColumn column = m_column;
    if (TaskBoardView::dropOn(column, m_store, e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

// ---- TaskBoardView

TaskBoardView::TaskBoardView(Store& store, TaskLayout layout, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_layout(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The row scrolls only sideways in this area.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Watching the viewport's resizes lets shareWidth split the new width.
    m_scroll->viewport()->installEventFilter(this);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_rowBox = new QHBoxLayout(m_row);
    m_rowBox->setContentsMargins(20, 14, 20, 14);
    m_rowBox->setSpacing(10);
    // The trailing stretch keeps the columns packed to the left; columns and the empty list are
    // inserted before it.
    m_rowBox->addStretch(1);
    m_scroll->setWidget(m_row);
    box->addWidget(m_scroll);
    // Only changes to tasks, projects, entries or the draft project rebuild the board.
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (f & (Store::Field::tasks | Store::Field::projects | Store::Field::entries |
                 Store::Field::draftProjectID))
            refresh();
    });
    refresh();
}

bool TaskBoardView::dropOn(const TaskColumn& column, Store& store, const QMimeData* data)
{
    // Returns false when the column takes no drops or the data names no task. Otherwise every id
    // goes to the drop action in order, and the drop counts as taken.
    if (!column.drop) return false;
    const QList<QUuid> ids = TaskViews::droppedIds(data);
    if (ids.isEmpty()) return false;
    for (const QUuid& id : ids)
        column.drop(store, id);
    return true;
}

void TaskBoardView::refresh()
{
    const QList<TaskColumn> columns = TaskBoard::columns(
        m_layout, m_store, m_store.now(), Cal::ru(), [](const QString& key) { return L(key); });
    QList<TaskColumn> shown, empty;
    // A column goes to the empty list only when it hides when empty and has no tasks.
    for (const TaskColumn& c : columns)
        (c.hidesWhenEmpty && c.tasks.isEmpty() ? empty : shown).append(c);

    // Columns keep their views (and the add row's state) by id.
    QSet<QString> ids;
    for (const TaskColumn& c : shown)
        ids.insert(c.id);
    for (auto it = m_columns.begin(); it != m_columns.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // A view whose column is no longer shown leaves the row, hides, and is deleted later.
        m_rowBox->removeWidget(*it);
        (*it)->hide();
        (*it)->deleteLater();
        it = m_columns.erase(it);
    }
    // The empty list is rebuilt on each refresh, not kept.
    if (m_emptyList) {
        m_rowBox->removeWidget(m_emptyList);
        m_emptyList->hide();
        m_emptyList->deleteLater();
        m_emptyList = nullptr;
    }
    m_order.clear();
    int index = 0;
    // The width each column gets, known before its cards are measured.
    const int share =
        columnWidth(m_scroll->viewport()->width(), int(shown.size()), !empty.isEmpty());
    for (const TaskColumn& c : shown) {
        TaskColumnView* view = m_columns.value(c.id);
        if (view) {
            view->setColumnWidth(share, false);
            view->setColumn(c);
            // A kept view is taken out and inserted again at its new index, so the row follows the
            // columns' current order.
            m_rowBox->removeWidget(view);
        } else {
            view = new TaskColumnView(m_store, c, m_layout, m_row, share);
            m_columns.insert(c.id, view);
        }
        m_rowBox->insertWidget(index++, view);
        view->show();
        m_order.append(c.id);
    }
    if (!empty.isEmpty()) {
        m_emptyList = new QWidget(m_row);
        m_emptyList->setFixedWidth(emptyListWidth);
        auto* list = new QVBoxLayout(m_emptyList);
        list->setContentsMargins(8, 8, 8, 8);
        list->setSpacing(2);
        auto* caption = new LocalizedLine("Пустые", m_store.language(), m_emptyList);
        caption->setFont(Theme::font(12, QFont::Medium));
        caption->setTint(Tint::of(Role::Secondary));
        caption->setFixedHeight(22);
        caption->setContentsMargins(8, 0, 8, 0);
        list->addWidget(caption);
        for (const TaskColumn& c : empty)
            list->addWidget(new EmptyColumnRow(m_store, c, m_emptyList));
        list->addStretch(1);
        // The empty list goes after the shown columns and before the stretch, aligned to the top.
        m_rowBox->insertWidget(index, m_emptyList, 0, Qt::AlignTop);
        m_emptyList->show();
    }
    // shareWidth gives every column the width for the final count, this time measuring.
    shareWidth();
}

// Example with room 1000, 3 columns and no list: (1000 - 40 - 20) / 3 = 313, which is then clamped
// between leastWidth and width.
int TaskBoardView::columnWidth(int room, int columns, bool emptyList)
{
    // With no shown columns, the full column width is returned.
    if (columns <= 0) return TaskColumnView::width;
    const int margins = 2 * 20;
    const int gaps = 10 * (columns - 1 + (emptyList ? 1 : 0));
    const int list = emptyList ? emptyListWidth : 0;
    const int share = (room - margins - gaps - list) / columns;
    return std::clamp(share, TaskColumnView::leastWidth, int(TaskColumnView::width));
}

void TaskBoardView::shareWidth()
{
    // m_emptyList converts to true when the list exists, adding its width and one more gap.
    const int w = columnWidth(m_scroll->viewport()->width(), int(m_order.size()), m_emptyList);
    for (const QString& id : std::as_const(m_order))
        if (TaskColumnView* view = m_columns.value(id)) view->setColumnWidth(w);
}

bool TaskBoardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) shareWidth();
    return QWidget::eventFilter(watched, event);
}

QList<TaskColumnView*> TaskBoardView::columnViews() const
{
    QList<TaskColumnView*> out;
    for (const QString& id : m_order)
        out << m_columns.value(id);
    return out;
}

QList<EmptyColumnRow*> TaskBoardView::emptyRows() const
{
    QList<EmptyColumnRow*> out;
    if (!m_emptyList) return out;
    // Rows are found among the list's direct children; the cast skips the caption and the layout.
    for (QObject* o : m_emptyList->children())
        if (auto* row = qobject_cast<EmptyColumnRow*>(o)) out << row;
    return out;
}

TaskCard* TaskBoardView::card(const QUuid& id) const
{
    for (const QString& c : m_order) {
        TaskColumnView* column = m_columns.value(c);
        // The model is asked first, so no live card is made in a column that lacks the id; the
        // first column holding it wins.
        if (column->cardList()->model().card(id) >= 0) return column->card(id);
    }
    return nullptr;
}
