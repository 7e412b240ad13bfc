/*
 * Implements a project picker line and the rows of its pop-up list. ProjectLine shows a dot and
 * either the selected project's name or a "no project" text, and a click toggles a Popover holding
 * a scroll area of ProjectPillRow choices. The project list is read through m_source on every
 * refresh and list fill, so the line and an open list follow the source's current projects.
 * Picking a row sets the selection, emits selectionChanged and closes the pop-up, whose closed
 * signal clears m_popover and m_scroll.
 */
#include "kit/ProjectLine.h"

#include "kit/AppIcon.h"
#include "kit/Pill.h"
#include "kit/Popover.h"
#include "kit/ProjectColors.h"
#include "platform/Language.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

ProjectDot::ProjectDot(std::optional<Project> project, QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
{
    setFixedSize(9, 9);
    // Mouse events pass through the dot to the row or line it sits in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProjectDot::setProject(std::optional<Project> project)
{
    m_project = std::move(project);
    update();
}

void ProjectDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, diameter, diameter);
    if (m_project) {
        p.setPen(Qt::NoPen);
        p.setBrush(ProjectColorGui::color(m_project->color));
        p.drawEllipse(r);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Theme::color(Role::Primary, this, 0.4), 1.5));
        // Without a project a ring is drawn, inset 0.75 so the 1.5 pt line stays inside the dot.
        p.drawEllipse(r.adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

ProjectPillRow::ProjectPillRow(std::optional<Project> project, bool selected,
                               const AppLanguage& language, QWidget* parent)
    : PaintedButton(parent)
    , m_project(std::move(project))
    , m_selected(selected)
{
    setFont(Theme::font(13));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(new ProjectDot(m_project), 0, Qt::AlignVCenter);
    // A row without a project shows the localized "no project" text instead of a name.
    TextLine* name = m_project ? new TextLine(ProjectLine::shownText(*m_project))
                               : new LocalizedLine("Без проекта", language);
    row->addWidget(name, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    // Only the selected choice gets the accent check mark at its trailing end.
    if (m_selected) {
        auto* check = new IconView(QStringLiteral("check"), 12);
        check->setTint(Tint::of(Role::Accent));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
    setText(shownText());
}

QString ProjectPillRow::shownText() const
{
    return m_project ? ProjectLine::shownText(*m_project) : L("Без проекта");
}

void ProjectPillRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The hover fill is drawn behind the child widgets; at rest the row is transparent.
    p.fillPath(roundedPath(QRectF(rect()), 6),
               Theme::color(Role::Primary, this, isHovered() ? 0.08 : 0.0));
}

ProjectLine::ProjectLine(Source projects, const AppLanguage& language, QWidget* parent)
    : PickerLine(parent)
    , m_source(std::move(projects))
    , m_language(language)
    , m_dot(new ProjectDot)
    , m_name(new TextLine)
    , m_none(new LocalizedLine("Без проекта", language))
{
    m_none->setTint(Tint::of(Role::Secondary));
    auto* dotBox = new QWidget;
    dotBox->setFixedWidth(14);
    auto* dotLayout = new QHBoxLayout(dotBox);
    dotLayout->setContentsMargins(0, 0, 0, 0);
    dotLayout->addWidget(m_dot, 0, Qt::AlignCenter);
    // The 14 pt box centres the 9 pt dot so the name starts at the same x in any case.
    row()->addWidget(dotBox, 0, Qt::AlignVCenter);
    row()->addWidget(m_name, 1, Qt::AlignVCenter);
    // Both the name and the "no project" text stay in the layout; refresh() shows exactly one of
    // them.
    row()->addWidget(m_none, 1, Qt::AlignVCenter);
    row()->addSpacing(8);
    row()->addWidget(new PillChevron, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] { isOpen() ? close() : open(); });
    refresh();
}

QString ProjectLine::shownText(const Project& p)
{
    // An emoji is put before the name with one space.
    if (p.emoji) return *p.emoji + QLatin1Char(' ') + p.name;
    return p.name;
}

std::optional<Project> ProjectLine::find(const QList<Project>& projects, std::optional<QUuid> id)
{
    // No id, or an id of a project not in the list, gives no project.
    if (!id) return std::nullopt;
    for (const Project& p : projects) {
        if (p.id == *id) return p;
    }
    return std::nullopt;
}

QList<ProjectLine::Choice> ProjectLine::choices(const QList<Project>& projects,
                                                std::optional<QUuid> selection)
{
    QList<Choice> out;
    // The "no project" choice always comes first and is selected when there is no selection.
    out << Choice{std::nullopt, !selection.has_value()};
    for (const Project& p : projects) {
        const bool chosen = selection && p.id == *selection;
        // Archived projects are left out unless one is the current selection, so it can still be
        // seen ticked.
        if (!p.isArchived() || chosen) out << Choice{p, chosen};
    }
    return out;
}

QString ProjectLine::lineText() const
{
    // isVisibleTo() checks visibility relative to the line, so the text is right even while the
    // line itself is hidden.
    return m_name->isVisibleTo(this) ? m_name->text() : m_none->text();
}

void ProjectLine::setSelection(std::optional<QUuid> id)
{
    m_selection = id;
    refresh();
}

void ProjectLine::refresh()
{
    // An empty source function counts as no projects, which shows the "no project" text.
    const std::optional<Project> p = find(m_source ? m_source() : QList<Project>{}, m_selection);
    m_dot->setProject(p);
    m_name->setVisible(p.has_value());
    m_none->setVisible(!p.has_value());
    if (p) m_name->setText(shownText(*p));
    // An open list is drawn from the projects of the moment too.
    if (m_scroll) fillList();
}

void ProjectLine::open()
{
    // A second open while the pop-up exists does nothing.
    if (m_popover) return;
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    // A fixed width keeps rows from widening the bubble; horizontal scrolling is off.
    m_scroll->setFixedWidth(listWidth);
    fillList();
    m_popover = new Popover(m_scroll, this);
    // The pop-up deletes itself and the scroll area inside it when closed, so both pointers are
    // cleared here.
    connect(m_popover, &Popover::closed, this, [this] {
        m_popover = nullptr;
        m_scroll = nullptr;
    });
    // The arrow points at a quarter of the line's width, near its bottom edge.
    m_popover->showAt(this, QPointF(0.25, 0.85));
}

void ProjectLine::fillList()
{
    auto* listBody = new QWidget;
    auto* stack = new QVBoxLayout(listBody);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(2);
    for (const Choice& c : choices(m_source ? m_source() : QList<Project>{}, m_selection)) {
        auto* r = new ProjectPillRow(c.project, c.selected, m_language);
        const std::optional<QUuid> id =
            c.project ? std::optional<QUuid>(c.project->id) : std::nullopt;
        // The click refreshes first, which rebuilds the still open list, then emits and closes the
        // pop-up.
        connect(r, &QAbstractButton::clicked, this, [this, id] {
            m_selection = id;
            refresh();
            emit selectionChanged(id);
            close();
        });
        stack->addWidget(r);
    }
    // The old list may be the sender of the click that led here: let it go on the next turn.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(listBody);
    listBody->setAutoFillBackground(false);
    // The list is as tall as its rows up to listMaxHeight; past that it scrolls.
    m_scroll->setFixedHeight(std::min(listBody->sizeHint().height(), listMaxHeight));
    // An open pop-up is resized to the new list height.
    if (m_popover) m_popover->adjustSize();
}

void ProjectLine::close()
{
    if (m_popover) m_popover->close();
}

QList<ProjectPillRow*> ProjectLine::rows() const
{
    if (!m_scroll) return {};
    // Rows are direct children of the list body, in list order.
    return m_scroll->widget()->findChildren<ProjectPillRow*>(Qt::FindDirectChildrenOnly);
}
