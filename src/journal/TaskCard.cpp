/*
 * A task board card as a live widget. Its look is rebuilt from the store through TaskCardContext
 * on each call, and TaskCardPaint both sizes and draws the card from that look, so the widget
 * matches the cards its column only paints. The three icon buttons are drawn by the card; the card
 * only keeps them shown, hidden and placed where the look's button rects fall. refresh sets their
 * icons and visibility, then places them and asks for new geometry and a repaint.
 */
#include "journal/TaskCard.h"

#include "platform/Haptics.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QEvent>
#include <QPainter>

using TaskViews::IconButton;

TaskCard::TaskCard(Store& store, const TodoTask& task, TaskLayout layout, QWidget* parent)
    : TaskItem(store, task, completionDelay, parent)
    , m_layout(layout)
{
    setMouseTracking(true);
    m_startStop = new IconButton(QStringLiteral("play"), 11, QSize(24, 22), this);
    m_complete = new IconButton(QStringLiteral("check"), 13, QSize(24, 22), this);
    m_reopen = new IconButton(QStringLiteral("undo"), 12, QSize(24, 22), this);
    m_complete->setToolTip(L("Выполнить"));
    m_reopen->setToolTip(L("Вернуть"));
    // The buttons stay hidden until hover; refresh shows the ones the look offers. The filter lets
    // the card's eventFilter repaint on Enter and Leave, so the hovered button is drawn brighter.
    for (IconButton* b : {m_startStop, m_complete, m_reopen}) {
        b->setDrawnByParent(true);
        b->hide();
        // The card draws the button under the pointer brighter.
        b->installEventFilter(this);
    }
    connect(m_startStop, &QAbstractButton::clicked, this, [this] {
        if (isRunning())
            stop();
        else
            start();
    });
    connect(m_complete, &QAbstractButton::clicked, this, &TaskCard::complete);
    connect(m_reopen, &QAbstractButton::clicked, this, &TaskCard::reopen);
    refresh();
}

TaskCardLook TaskCard::look() const
{
    // manyCards is false, so the context asks the store for this one task's project rather than
    // indexing every project.
    TaskCardLook look =
        TaskCardContext(m_store, m_layout, dueOn(), false).look(m_task, isChecking(), m_hover);
    // The same order as TaskCardLook::buttons: undo alone when done, else start or stop, then
    // check. hoveredButton is an index into this list.
    const QList<IconButton*> shown =
        look.done ? QList<IconButton*>{m_reopen} : QList<IconButton*>{m_startStop, m_complete};
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i]->isHovered() && shown[i]->isVisible()) look.hoveredButton = i;
    return look;
}

bool TaskCard::isRunning() const
{
    return TaskViews::isRunning(m_store, m_task);
}

QStringList TaskCard::chipTexts() const
{
    return look().chipTexts();
}

QString TaskCard::dueText() const
{
    return look().dueText();
}

QStringList TaskCard::hoverIcons() const
{
    QStringList out;
    for (IconButton* b : {m_startStop, m_complete, m_reopen})
        if (b->isVisibleTo(this)) out << b->iconName();
    return out;
}

int TaskCard::heightForWidth(int width) const
{
    return TaskCardPaint::height(look(), width);
}

QSize TaskCard::sizeHint() const
{
    // Before the card is laid out its width is 0, so its height is measured for 256.
    const int w = width() > 0 ? width() : 256;
    return QSize(w, heightForWidth(w));
}

void TaskCard::refresh()
{
    const bool done = looksDone();
    const bool running = isRunning();
    m_startStop->setIcon(running ? QStringLiteral("square") : QStringLiteral("play"), 11);
    m_startStop->setToolTip(running ? L("Стоп") : L("Начать"));
    // Visibility follows TaskCardLook::buttons, which lists buttons only under hover.
    m_startStop->setVisible(m_hover && !done);
    m_complete->setVisible(m_hover && !done);
    m_reopen->setVisible(m_hover && done);
    placeButtons();
    updateGeometry();
    update();
}

void TaskCard::placeButtons()
{
    const TaskCardLook shown = look();
    const QStringList icons = shown.buttons();
    const QList<IconButton*> buttons =
        shown.done ? QList<IconButton*>{m_reopen} : QList<IconButton*>{m_startStop, m_complete};
    // buttonRect lines the group up against the trailing edge. For example, at width 256 with two
    // buttons, the first sits at x 203 (256 − 48 − 5) and the second at 227.
    for (int i = 0; i < buttons.size() && i < icons.size(); ++i)
        buttons[i]->setGeometry(TaskCardPaint::buttonRect(shown, size(), i));
}

void TaskCard::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The buttons are anchored to the trailing edge, so a new width moves them.
    placeButtons();
}

bool TaskCard::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) update();
    return TaskItem::eventFilter(watched, e);
}

void TaskCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TaskCardPaint::paint(p, look(), rect(), this);
}

void TaskCard::dragFrom(const QPoint& at)
{
    emit dragStarted(at);
}

void TaskCard::stop()
{
    m_store.stop();
}

void TaskCard::complete()
{
    // The haptic plays only when completeLater reports that a completion was scheduled.
    if (completeLater()) Haptics::perform(Haptics::Pattern::alignment);
}

void TaskCard::reopen()
{
    // "Вернуть" while the completion waits: it never happens.
    if (cancelCompletion()) return;
    // The store's current copy decides. Toggling a task that is open there would complete it
    // instead of reopening it.
    const std::optional<TodoTask> t = m_store.task(m_task.id);
    if (t && t->done) m_store.toggleTask(t->id);
}
