/*
 * Small helpers shared by task views: drag data that carries a task's id as text, reading ids back
 * from dropped text, matching a task to the running entry, a dialog that renames a task, and a
 * painted icon button that can fade out.
 */
#include "journal/TaskViews.h"

#include "kit/AppIcon.h"
#include "kit/Theme.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "platform/Uuid.h"
#include "store/DueDate.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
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
    // Reads one id per line and skips lines that do not parse, so text with several lines yields
    // several ids and any other text yields none.
    for (const QString& line : data->text().split(QLatin1Char('\n'))) {
        const std::optional<QUuid> id = tav::Uuid::parse(line.trimmed());
        if (id) ids.append(*id);
    }
    return ids;
}

bool isRunning(const Store& store, const TodoTask& task)
{
    const std::optional<Entry> running = store.running();
    // The match goes by equal title and project, not by id, so two tasks with the same title and
    // project both count as running.
    return running && running->title == task.title && running->projectID == task.projectID;
}

RenameDialog::RenameDialog(Store& store, const TodoTask& task, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_task(task)
{
    setWindowTitle(L("Название задачи"));
    setWindowModality(Qt::WindowModal);
    // The dialog blocks only its window and deletes itself once closed.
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
    // Being the default, Save also runs when Enter is pressed in the field.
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
    std::optional<TodoTask> current = m_store.task(m_task.id);
    // An empty title after trimming, or a task the store no longer has, saves nothing, but the
    // dialog still closes as accepted.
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

void IconButton::paintIcon(QPainter& p, const QRectF& frame, const QString& icon, double size,
                           bool hovered, const QWidget* scheme)
{
    p.setRenderHint(QPainter::Antialiasing);
    const AppIcon::Image& img = AppIcon::image(icon, size);
    QRectF box(QPointF(), img.size());
    // The icon keeps its own size and is centred in the frame.
    box.moveCenter(frame.center());
    // A hovered icon is drawn fully opaque, any other at 0.85.
    img.paint(p, box, Theme::color(Role::Secondary, scheme, hovered ? 1.0 : 0.85));
}

void IconButton::paintEvent(QPaintEvent*)
{
    // A faded button draws nothing but keeps its fixed frame.
    if (m_faded) return;
    QPainter p(this);
    paintIcon(p, QRectF(rect()), m_icon, m_size, isHovered(), this);
}

} // namespace TaskViews
