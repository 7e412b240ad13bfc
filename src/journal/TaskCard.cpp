#include "journal/TaskCard.h"

#include "kit/AppIcon.h"
#include "kit/ProjectColors.h"
#include "model/Extra.h"
#include "model/Priority.h"
#include "notch/Haptics.h"
#include "notch/TaskCheckmark.h"
#include "notch/TaskEmoji.h"
#include "notch/TaskProjectMenu.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Uuid.h"
#include "store/DueDate.h"
#include "store/Store.h"
#include "store/TaskStart.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace TaskViews {

QMimeData* dragData(const QUuid& id)
{
    auto* data = new QMimeData;
    data->setText(tav::Uuid::text(id));
    return data;
}

QList<QUuid> droppedIds(const QMimeData* data)
{
    QList<QUuid> ids;
    if (!data || !data->hasText()) return ids;
    for (const QString& line : data->text().split(QLatin1Char('\n'))) {
        const std::optional<QUuid> id = tav::Uuid::parse(line.trimmed());
        if (id) ids.append(*id);
    }
    return ids;
}

bool isRunning(const Store& store, const TodoTask& task)
{
    const std::optional<Entry> running = store.running();
    return running && running->title == task.title && running->projectID == task.projectID;
}

RenameDialog::RenameDialog(Store& store, const TodoTask& task, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_task(task)
{
    setWindowTitle(L("Название задачи"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QVBoxLayout(this);
    auto* title = new QLabel(L("Название задачи"), this);
    title->setFont(Theme::font(13, QFont::DemiBold));
    box->addWidget(title);
    m_field = new QLineEdit(task.title, this);
    m_field->setPlaceholderText(L("Название"));
    box->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(L("Отмена"), this);
    auto* save = new QPushButton(L("Сохранить"), this);
    save->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    box->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &RenameDialog::save);
}

void RenameDialog::save()
{
    const QString title = tav::Text::trimmed(m_field->text());
    // The task as the store holds it now: changes made while the dialog was open stay.
    std::optional<TodoTask> current;
    for (const TodoTask& t : m_store.tasks())
        if (t.id == m_task.id) current = t;
    if (!title.isEmpty() && current) {
        current->title = title;
        m_store.updateTask(*current);
    }
    accept();
}

IconButton::IconButton(const QString& icon, double size, QSize frame, QWidget* parent)
    : PaintedButton(parent)
    , m_icon(icon)
    , m_size(size)
    , m_frame(frame)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(frame);
}

void IconButton::setIcon(const QString& icon, double size)
{
    if (icon == m_icon && size == m_size) return;
    m_icon = icon;
    m_size = size;
    update();
}

void IconButton::setFaded(bool faded)
{
    if (faded == m_faded) return;
    m_faded = faded;
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    if (m_faded) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppIcon::Image& img = AppIcon::image(m_icon, m_size);
    QRectF box(QPointF(), img.size());
    box.moveCenter(QRectF(rect()).center());
    img.paint(p, box, Theme::color(Role::Secondary, this, isHovered() ? 1.0 : 0.85));
}

QColor dueColor(Moment due, std::optional<int> minutes, Moment now, const QWidget* w)
{
    switch (DueDate::color(due, minutes, now)) {
    case DueDate::Tint::Red:
        return Theme::system(SystemColor::Red);
    case DueDate::Tint::Accent:
        return Theme::color(Role::Accent, w);
    case DueDate::Tint::Secondary:
        break;
    }
    return Theme::color(Role::Secondary, w);
}

DueButton::DueButton(double iconSize, QWidget* parent)
    : PaintedButton(parent)
    , m_iconSize(iconSize)
{
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(12, QFont::Medium));
    setToolTip(L("Срок"));
}

void DueButton::set(std::optional<Moment> due, std::optional<int> minutes, Moment now)
{
    const QString before = text();
    m_due = due;
    m_minutes = minutes;
    m_now = now;
    if (text() != before) updateGeometry();
    update();
}

QString DueButton::text() const
{
    return m_due ? DueDate::text(AppLanguage::shared(), *m_due, m_minutes, m_now) : QString();
}

QColor DueButton::textColor() const
{
    return m_due ? dueColor(*m_due, m_minutes, m_now, this) : Theme::color(Role::Secondary, this);
}

QSize DueButton::sizeHint() const
{
    const int w = m_due ? fontMetrics().horizontalAdvance(text()) + 2 : 0;
    return QSize(std::max(22, w), 22);
}

void DueButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_due) {
        const AppIcon::Image& img = AppIcon::image(QStringLiteral("calendar"), m_iconSize);
        QRectF box(QPointF(), img.size());
        box.moveCenter(QRectF(rect()).center());
        img.paint(p, box, Theme::color(Role::Secondary, this));
        return;
    }
    p.setPen(textColor());
    p.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace TaskViews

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
    : QWidget(parent)
    , m_store(store)
    , m_task(task)
    , m_layout(layout)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(10, 9, 10, 9);
    box->setSpacing(7);
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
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
    QPointer<TaskCard> self(this);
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

bool TaskCard::dueOn() const
{
    return Settings::get(m_store.defaults(), Settings::extra[Extra::dueDates]);
}

void TaskCard::setTask(const TodoTask& task)
{
    m_task = task;
    refresh();
}

bool TaskCard::isRunning() const
{
    return TaskViews::isRunning(m_store, m_task);
}

void TaskCard::setHovered(bool hover)
{
    if (hover == m_hover) return;
    m_hover = hover;
    refresh();
}

QString TaskCard::titleText() const
{
    return EmojiText::text(m_task.emoji, m_task.title);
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
    m_title->setText(titleText());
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
        chips->addWidget(
            new Chip(project->name, ProjectColorGui::nsColor(project->color), m_chips));
    if (priority > 0)
        chips->addWidget(
            new Chip(L(Priority::titles().value(priority)), priorityTint(priority), m_chips));
    if (due) {
        const Moment now = m_store.now();
        auto* label =
            new QLabel(DueDate::text(AppLanguage::shared(), *due, m_task.dueMinutes, now), m_chips);
        label->setFont(Theme::font(11));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, TaskViews::dueColor(*due, m_task.dueMinutes, now, this));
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

void TaskCard::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    setHovered(true);
}

void TaskCard::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    setHovered(false);
}

void TaskCard::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressAt = e->position().toPoint();
        m_pressed = true;
    }
    QWidget::mousePressEvent(e);
}

void TaskCard::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(TaskViews::dragData(m_task.id));
    drag->setPixmap(grab());
    drag->setHotSpot(m_pressAt);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void TaskCard::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) beginRename();
}

void TaskCard::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    popUpTaskMenu(menuItems(), this);
}

void TaskCard::start()
{
    startFromTask(m_store, m_task);
}

void TaskCard::stop()
{
    m_store.stop();
}

void TaskCard::complete()
{
    if (m_checking || m_task.done) return;
    m_checking = true;
    Haptics::perform(Haptics::Pattern::alignment);
    refresh();
    // The step belongs to the store, not the card: it runs even when the card has gone, and
    // completes only a task that is still open then.
    QPointer<Store> store(&m_store);
    QPointer<TaskCard> self(this);
    const QUuid id = m_task.id;
    m_pending = m_store.scheduler().after(completionDelay, [store, self, id] {
        if (self) {
            self->m_pending.reset();
            self->m_checking = false;
        }
        if (store) store->completeTask(id);
        if (self) self->refresh();
    });
}

void TaskCard::reopen()
{
    if (m_checking) {
        // "Вернуть" while the completion waits: it never happens.
        if (m_pending) m_store.scheduler().cancel(*m_pending);
        m_pending.reset();
        m_checking = false;
        refresh();
        return;
    }
    for (const TodoTask& t : m_store.tasks()) {
        if (t.id != m_task.id) continue;
        if (t.done) m_store.toggleTask(t.id);
        return;
    }
}

void TaskCard::beginRename()
{
    if (m_rename) return;
    m_rename = new TaskViews::RenameDialog(m_store, m_task, this);
    QPointer<TaskCard> self(this);
    connect(m_rename, &QObject::destroyed, this, [self] {
        if (self) self->m_rename = nullptr;
    });
    m_rename->open();
}

QList<TaskMenuItem> TaskCard::menuItems()
{
    QPointer<TaskCard> self(this);
    QList<TaskMenuItem> items;
    if (!m_task.done) {
        TaskMenuItem start;
        start.title = L("Начать");
        start.action = [self] {
            if (self) self->start();
        };
        items << start;
    }
    TaskMenuItem rename;
    rename.title = L("Переименовать…");
    rename.action = [self] {
        if (self) self->beginRename();
    };
    items << rename << PriorityPicker::menu(m_task, m_store)
          << TaskProjectMenu::menu(m_task, m_store) << TaskMenuItem::divider();
    TaskMenuItem remove;
    remove.title = L("Удалить");
    remove.destructive = true;
    QPointer<Store> store(&m_store);
    const QUuid id = m_task.id;
    remove.action = [store, id] {
        if (store) store->deleteTask(id);
    };
    items << remove;
    return items;
}
