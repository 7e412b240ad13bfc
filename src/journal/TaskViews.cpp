#include "journal/TaskViews.h"

#include "kit/AppIcon.h"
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
