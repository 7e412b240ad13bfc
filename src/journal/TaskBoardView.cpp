#include "journal/TaskBoardView.h"

#include "journal/TaskCard.h"
#include "kit/AppIcon.h"
#include "kit/LocalizedLine.h"
#include "kit/ProjectColors.h"
#include "model/Cal.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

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
        m_title = column.title;
        m_dot = column.dot;
        m_tint = tintOf(column, this);
        m_dotColor = column.dot ? columnDotColor(*column.dot, this) : QColor();
        setFixedSize(sizeHint());
        update();
    }
    QSize sizeHint() const override
    {
        const int dot = m_dot ? 7 + 5 : 0;
        return QSize(8 + dot + fontMetrics().horizontalAdvance(m_title) + 8, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(capsulePath(QRectF(rect())), faded(m_tint, 0.16));
        double x = 8;
        if (m_dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_dotColor);
            p.drawEllipse(QRectF(x, (height() - 7) / 2.0, 7, 7));
            x += 12;
        }
        p.setPen(Theme::color(Role::Primary, this));
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::TextSingleLine,
                   m_title);
    }

private:
    QString m_title;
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
    if (e->key() == Qt::Key_Escape) {
        emit escaped();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void BoardAddField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit focusLost();
}

// ---- TaskColumnView

TaskColumnView::TaskColumnView(Store& store, const TaskColumn& column, TaskLayout layout,
                               QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_column(column)
    , m_layout(layout)
{
    setAcceptDrops(true);
    setFixedWidth(width);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    outer->addWidget(m_panel);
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
    m_cardBox = new QVBoxLayout;
    m_cardBox->setSpacing(6);
    box->addLayout(m_cardBox);

    m_ghost = new BoardGhostButton(m_panel);
    box->addWidget(m_ghost);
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
    box->addWidget(m_field);
    connect(m_ghost, &QAbstractButton::clicked, this, &TaskColumnView::beginAdding);
    connect(m_field, &QLineEdit::returnPressed, this, &TaskColumnView::commit);
    connect(m_field, &BoardAddField::escaped, this, &TaskColumnView::cancelAdding);
    connect(m_field, &BoardAddField::focusLost, this, [this] {
        if (!m_adding || m_closing) return;
        commit();
        closeField();
    });
    setColumn(column);
}

void TaskColumnView::setColumn(const TaskColumn& column)
{
    m_column = column;
    static_cast<ColumnPill*>(m_pill)->set(column);
    m_count->setText(countText());
    QSet<QUuid> listed;
    for (const TodoTask& t : column.tasks)
        listed.insert(t.id);
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        m_cardBox->removeWidget(*it);
        (*it)->hide();
        (*it)->deleteLater();
        it = m_cards.erase(it);
    }
    int index = 0;
    for (const TodoTask& t : column.tasks) {
        TaskCard* card = m_cards.value(t.id);
        if (card) {
            card->setTask(t);
            m_cardBox->removeWidget(card);
        } else {
            card = new TaskCard(m_store, t, m_layout, m_panel);
            m_cards.insert(t.id, card);
        }
        m_cardBox->insertWidget(index++, card);
        card->show();
    }
    const bool adds = bool(column.add);
    m_ghost->setVisible(adds && !m_adding);
    m_field->setVisible(adds && m_adding);
    update();
}

QList<TaskCard*> TaskColumnView::cards() const
{
    QList<TaskCard*> out;
    for (int i = 0; i < m_cardBox->count(); ++i)
        if (auto* card = qobject_cast<TaskCard*>(m_cardBox->itemAt(i)->widget())) out << card;
    return out;
}

QString TaskColumnView::countText() const
{
    return QString::number(m_column.tasks.size());
}

void TaskColumnView::beginAdding()
{
    if (!m_column.add) return;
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
    const QString draft = m_field->text();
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
    m_closing = true;
    m_field->clear();
    m_adding = false;
    m_field->hide();
    m_ghost->setVisible(bool(m_column.add));
    m_closing = false;
}

void TaskColumnView::setTargeted(bool targeted)
{
    if (targeted == m_targeted) return;
    m_targeted = targeted;
    update();
}

void TaskColumnView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(m_panel->geometry());
    const QPainterPath path = roundedPath(r, 10);
    p.fillPath(path, faded(tintOf(m_column, this), m_targeted ? 0.14 : 0.05));
    if (m_targeted) {
        p.setPen(QPen(Theme::color(Role::Accent, this, 0.7), 1.5));
        p.drawPath(roundedPath(r.adjusted(0.75, 0.75, -0.75, -0.75), 9.25));
    }
}

void TaskColumnView::dragEnterEvent(QDragEnterEvent* e)
{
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
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_rowBox = new QHBoxLayout(m_row);
    m_rowBox->setContentsMargins(20, 14, 20, 14);
    m_rowBox->setSpacing(10);
    m_rowBox->addStretch(1);
    m_scroll->setWidget(m_row);
    box->addWidget(m_scroll);
    connect(&store, &Store::changed, this, [this](Store::Fields f) {
        if (f & (Store::Field::tasks | Store::Field::projects | Store::Field::entries |
                 Store::Field::draftProjectID))
            refresh();
    });
    refresh();
}

bool TaskBoardView::dropOn(const TaskColumn& column, Store& store, const QMimeData* data)
{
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
        m_rowBox->removeWidget(*it);
        (*it)->hide();
        (*it)->deleteLater();
        it = m_columns.erase(it);
    }
    if (m_emptyList) {
        m_rowBox->removeWidget(m_emptyList);
        m_emptyList->hide();
        m_emptyList->deleteLater();
        m_emptyList = nullptr;
    }
    m_order.clear();
    int index = 0;
    for (const TaskColumn& c : shown) {
        TaskColumnView* view = m_columns.value(c.id);
        if (view) {
            view->setColumn(c);
            m_rowBox->removeWidget(view);
        } else {
            view = new TaskColumnView(m_store, c, m_layout, m_row);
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
        m_rowBox->insertWidget(index, m_emptyList, 0, Qt::AlignTop);
        m_emptyList->show();
    }
    shareWidth();
}

int TaskBoardView::columnWidth(int room, int columns, bool emptyList)
{
    if (columns <= 0) return TaskColumnView::width;
    const int margins = 2 * 20;
    const int gaps = 10 * (columns - 1 + (emptyList ? 1 : 0));
    const int list = emptyList ? emptyListWidth : 0;
    const int share = (room - margins - gaps - list) / columns;
    return std::clamp(share, TaskColumnView::leastWidth, int(TaskColumnView::width));
}

void TaskBoardView::shareWidth()
{
    const int w = columnWidth(m_scroll->viewport()->width(), int(m_order.size()), m_emptyList);
    for (const QString& id : std::as_const(m_order))
        if (TaskColumnView* view = m_columns.value(id)) view->setFixedWidth(w);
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
    for (QObject* o : m_emptyList->children())
        if (auto* row = qobject_cast<EmptyColumnRow*>(o)) out << row;
    return out;
}

TaskCard* TaskBoardView::card(const QUuid& id) const
{
    for (const QString& c : m_order)
        if (TaskCard* card = m_columns.value(c)->card(id)) return card;
    return nullptr;
}
