#include "journal/TaskCard.h"

#include "kit/EmojiPaint.h"
#include "kit/ProjectColors.h"
#include "model/Priority.h"
#include "platform/Haptics.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/DueDate.h"
#include "store/Store.h"
#include "tasks/DueLabel.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using TaskViews::IconButton;

// A chip of the card: its text on a rounded rectangle of its tint at a fifth of its strength.
class Chip : public QWidget {
public:
    Chip(const QString& text, const QColor& tint, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
        , m_tint(tint)
    {
        setFont(Theme::font(11, QFont::Medium));
        setFixedSize(fontMetrics().horizontalAdvance(text) + 12, 18);
        setAccessibleName(text);
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_tint;
        fill.setAlphaF(fill.alphaF() * 0.2);
        p.fillPath(roundedPath(QRectF(rect()), 4), fill);
        p.setPen(Theme::color(Role::Primary, this));
        p.drawText(QRectF(rect()).adjusted(6, 0, -6, 0), Qt::AlignCenter | Qt::TextSingleLine,
                   m_text);
    }

private:
    QString m_text;
    QColor m_tint;
};

// The frame of the hover buttons: window background, a faint border.
class HoverGroup : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = roundedPath(r, 6);
        p.fillPath(path, palette().color(QPalette::Window));
        p.setPen(QPen(Theme::color(Role::Primary, this, 0.12), 1));
        p.drawPath(path);
    }
};

QColor priorityTint(int priority)
{
    if (priority == 3) return Theme::system(SystemColor::Red);
    if (priority == 2) return Theme::system(SystemColor::Orange);
    return Theme::system(SystemColor::Yellow);
}

} // namespace

TaskCard::TaskCard(Store& store, const TodoTask& task, TaskLayout layout, QWidget* parent)
    : TaskItem(store, task, completionDelay, parent)
    , m_layout(layout)
{
    setMouseTracking(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(10, 9, 10, 9);
    box->setSpacing(7);
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    // Rich text only to draw the emoji in colour: the title itself is escaped (EmojiPaint).
    m_title->setTextFormat(Qt::RichText);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = Theme::font(13, QFont::Medium);
    m_title->setFont(f);
    m_title->setMaximumHeight(QFontMetrics(f).lineSpacing() * 3);
    box->addWidget(m_title);
    m_chips = new QWidget(this);
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(5);
    box->addWidget(m_chips);

    m_group = new HoverGroup(this);
    auto* row = new QHBoxLayout(m_group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_startStop = new IconButton(QStringLiteral("play"), 11, QSize(24, 22), m_group);
    m_complete = new IconButton(QStringLiteral("check"), 13, QSize(24, 22), m_group);
    m_reopen = new IconButton(QStringLiteral("undo"), 12, QSize(24, 22), m_group);
    m_complete->setToolTip(L("Выполнить"));
    m_reopen->setToolTip(L("Вернуть"));
    row->addWidget(m_startStop);
    row->addWidget(m_complete);
    row->addWidget(m_reopen);
    connect(m_startStop, &QAbstractButton::clicked, this, [this] {
        if (isRunning())
            stop();
        else
            start();
    });
    connect(m_complete, &QAbstractButton::clicked, this, &TaskCard::complete);
    connect(m_reopen, &QAbstractButton::clicked, this, &TaskCard::reopen);
    // The title's and the chips' colours are set here: set again in a new theme.
    Theme::follow(this, [this] { refresh(); });
}

bool TaskCard::isRunning() const
{
    return TaskViews::isRunning(m_store, m_task);
}

QStringList TaskCard::chipTexts() const
{
    QStringList out;
    for (QObject* o : m_chips->children())
        if (auto* chip = dynamic_cast<Chip*>(o)) out << chip->text();
    return out;
}

QString TaskCard::dueText() const
{
    for (QObject* o : m_chips->children())
        if (auto* label = qobject_cast<QLabel*>(o)) return label->text();
    return {};
}

QStringList TaskCard::hoverIcons() const
{
    QStringList out;
    if (!m_group->isVisibleTo(this)) return out;
    for (IconButton* b : {m_startStop, m_complete, m_reopen})
        if (b->isVisibleTo(this)) out << b->iconName();
    return out;
}

void TaskCard::refresh()
{
    const bool done = looksDone();
    const bool running = isRunning();
    QFont f = m_title->font();
    f.setStrikeOut(done);
    m_title->setFont(f);
    m_title->setText(EmojiPaint::html(titleText()));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, Theme::color(done ? Role::Secondary : Role::Primary, this));
    m_title->setPalette(pal);
    m_title->setContentsMargins(0, 0, m_hover ? 48 : 0, 0);

    // The chips: what the column's own grouping does not already say.
    auto* chips = static_cast<QHBoxLayout*>(m_chips->layout());
    while (QLayoutItem* item = chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<Project> project =
        m_layout == TaskLayout::project ? std::nullopt : m_store.project(m_task.projectID);
    const int priority = m_layout == TaskLayout::priority ? 0 : m_task.priority;
    const std::optional<Moment> due =
        m_layout == TaskLayout::due || !dueOn() || m_task.done ? std::nullopt : m_task.due;
    if (running) chips->addWidget(new Chip(L("Идёт"), Theme::color(Role::Accent, this), m_chips));
    if (project)
        chips->addWidget(new Chip(project->name, ProjectColorGui::color(project->color), m_chips));
    if (priority > 0)
        chips->addWidget(
            new Chip(L(Priority::titles().value(priority)), priorityTint(priority), m_chips));
    if (due) {
        const Moment now = m_store.now();
        auto* label =
            new QLabel(DueDate::text(m_store.language(), *due, m_task.dueMinutes, now), m_chips);
        label->setFont(Theme::font(11));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, dueColor(*due, m_task.dueMinutes, now, this));
        label->setPalette(lp);
        chips->addWidget(label);
    }
    const bool anyChip = chips->count() > 0;
    chips->addStretch(1);
    m_chips->setVisible(anyChip);

    m_startStop->setIcon(running ? QStringLiteral("square") : QStringLiteral("play"), 11);
    m_startStop->setToolTip(running ? L("Стоп") : L("Начать"));
    m_startStop->setVisible(!done);
    m_complete->setVisible(!done);
    m_reopen->setVisible(done);
    m_group->setVisible(m_hover);
    m_group->adjustSize();
    placeHoverGroup();
    update();
}

void TaskCard::placeHoverGroup()
{
    m_group->move(width() - m_group->width() - 5, 5);
    m_group->raise();
}

void TaskCard::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeHoverGroup();
}

void TaskCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
    const QPainterPath path = roundedPath(r, 8);
    // The shadow: a faint copy one point lower, only where it shows past the card (the card
    // itself is translucent).
    p.fillPath(roundedPath(r.translated(0, 1), 8).subtracted(path),
               Theme::color(Role::Shadow, this, 0.12));
    p.fillPath(path, Theme::color(Role::Primary, this, m_hover ? 0.12 : 0.07));
    if (isRunning()) {
        const QRectF inner = r.adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(Theme::color(Role::Accent, this), 1.5));
        p.drawPath(roundedPath(inner, 7.25));
    } else {
        p.setPen(QPen(Theme::color(Role::Primary, this, m_hover ? 0.16 : 0.09), 1));
        p.drawPath(path);
    }
}

void TaskCard::dragFrom(const QPoint& at)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(TaskViews::dragData(m_task.id));
    drag->setPixmap(grab());
    drag->setHotSpot(at);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void TaskCard::stop()
{
    m_store.stop();
}

void TaskCard::complete()
{
    if (completeLater()) Haptics::perform(Haptics::Pattern::alignment);
}

void TaskCard::reopen()
{
    // "Вернуть" while the completion waits: it never happens.
    if (cancelCompletion()) return;
    const std::optional<TodoTask> t = m_store.task(m_task.id);
    if (t && t->done) m_store.toggleTask(t->id);
}
