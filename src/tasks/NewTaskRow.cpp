/*
 * Lays out the row for typing a new task: a plus icon, a line edit supplied by the caller, and a
 * strip of controls holding a priority mark, an emoji button, the caller's project button and a
 * due label. The panel and journal looks size and tint these parts. The row takes ownership of the
 * passed field and project button by reparenting them, and it passes clicks on its controls on as
 * its own signals. The priority mark's colour is set through setPriority, which runs again
 * whenever the theme changes.
 */
#include "tasks/NewTaskRow.h"
#include "kit/IconView.h"
#include "platform/Language.h"
#include "tasks/TaskCheckmark.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>

NewTaskRow::Look NewTaskRow::panel()
{
    // This look gives a fixed 28-high row, 8 on each side, with the plus, the priority mark and
    // the emoji in the notch ink at low opacity.
    return {28,
            true,
            QMargins(8, 0, 8, 0),
            9,
            QStringLiteral("plus"),
            10,
            QSize(14, 28),
            Tint::of(Role::NotchInk, 0.35),
            13,
            QSize(20, 24),
            Tint::of(Role::NotchInk, 0.35),
            {QSize(20, 24), 14, 13, Role::NotchInk, 0.4, 0.9},
            DueLabel::panel()};
}

NewTaskRow::Look NewTaskRow::journal()
{
    // This look gives a row at least 38 high with 7 above and below, tinted in the secondary role.
    return {24 + 14,
            false,
            QMargins(0, 7, 0, 7),
            12,
            QStringLiteral("circle-plus"),
            20,
            QSize(22, 22),
            Tint::of(Role::Secondary),
            15,
            QSize(22, 22),
            Tint::of(Role::Secondary),
            {QSize(22, 22), 15, 14},
            DueLabel::journal(14)};
}

NewTaskRow::NewTaskRow(const Look& look, QLineEdit* field, QAbstractButton* projectButton,
                       const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
    , m_field(field)
    , m_controls(new QWidget(this))
    , m_project(projectButton)
{
    // The panel pins the height, while the journal lets the row grow past its minimum.
    if (look.fixedHeight)
        setFixedHeight(look.height);
    else
        setMinimumHeight(look.height);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.margins);
    row->setSpacing(look.spacing);
    auto* plus = new IconView(look.plusIcon, look.plusSize, this);
    plus->setTint(look.plusTint);
    plus->setBox(look.plusBox);
    row->addWidget(plus);
    // The caller's field is reparented into this row and stretches to take the spare width.
    m_field->setParent(this);
    row->addWidget(m_field, 1);

    auto* controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(look.spacing);
    // The mark starts at priority 0 with placeholder colours; the theme hook sets the real ink.
    m_priority =
        new TaskCheckmark(0, false, look.prioritySide, QColor(), Qt::transparent, m_controls);
    // The mark's colours are set, not painted: set again in a new theme.
    Theme::follow(m_priority, [this] { setPriority(m_priority->priority()); });
    m_priority->setFixedSize(look.priorityBox);
    m_priority->setToolTip(L("Приоритет"));
    controls->addWidget(m_priority);
    m_emoji = new EmojiButton(look.emoji, m_controls);
    m_emoji->setFocusPolicy(Qt::NoFocus);
    controls->addWidget(m_emoji);
    // The project button moves into the controls strip.
    m_project->setParent(m_controls);
    controls->addWidget(m_project);
    m_due = new DueLabel(look.due, language, m_controls);
    controls->addWidget(m_due);
    row->addWidget(m_controls);

    connect(m_priority, &QAbstractButton::clicked, this, &NewTaskRow::priorityClicked);
    connect(m_emoji, &QAbstractButton::clicked, this, &NewTaskRow::emojiClicked);
    connect(m_project, &QAbstractButton::clicked, this, &NewTaskRow::projectClicked);
    connect(m_due, &QAbstractButton::clicked, this, &NewTaskRow::dueClicked);
}

void NewTaskRow::setPriority(int priority)
{
    m_priority->setPriority(priority);
    // priorityInk is resolved against the mark every time, so a theme change picks up the new
    // colour.
    m_priority->setColors(m_look.priorityInk.resolve(m_priority), Qt::transparent);
}

void NewTaskRow::enterEvent(QEnterEvent* e)
{
    // The hover state is announced before the base handling runs.
    emit hoverChanged(true);
    QWidget::enterEvent(e);
}

void NewTaskRow::leaveEvent(QEvent* e)
{
    emit hoverChanged(false);
    QWidget::leaveEvent(e);
}

void NewTaskRow::mousePressEvent(QMouseEvent* e)
{
    // pressed is emitted for any press on the row itself, before the base handling.
    emit pressed();
    QWidget::mousePressEvent(e);
}
