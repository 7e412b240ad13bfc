/*
 * RecentRow paints one recent entry: a project-coloured dot, the main text, the project name in
 * fainter ink and trailing marks for play, comment and pin. The marks are laid out from the right
 * by marks(), which painting and tool-tip hit testing both call, so what shows and what answers
 * the pointer agree. RecentsList keeps a hint line as the first item of its column with the rows
 * after it; setItems rebuilds the rows only when a per-item signature changes and hands every row
 * its current menu on each call. A click emits chosen with the row's Recent; a right-click pops up
 * the row's menu.
 */
#include "notch/RecentRow.h"

#include "kit/AppIcon.h"
#include "kit/ProjectColors.h"
#include "kit/Shapes.h"
#include "kit/TextLine.h"
#include "notch/PanelControls.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// An emoji, when present, leads the text with one space.
QString withEmoji(const std::optional<QString>& emoji, const QString& text)
{
    return emoji ? *emoji + QLatin1Char(' ') + text : text;
}

// The drawn square of an icon of the given size, which may be larger than the size itself.
double side(double size)
{
    return AppIcon::canvasSide(size);
}

// The marks at the trailing end, from the right: play, comment, pin.
struct Marks {
    QRectF play;
    std::optional<QRectF> comment;
    std::optional<QRectF> pin;
    double left; // where the marks begin
};

// Boxes are placed right to left from 8 pixels inside the right edge with 9-pixel gaps; were every
// side 12 in a row 300 wide, play would span 280–292, comment 259–271, pin 238–250, and left would
// be 238.
Marks marks(const QRectF& r, bool pin, bool comment)
{
    Marks m;
    double x = r.width() - 8;
    const double cy = r.center().y();
    auto take = [&](double size) {
        const double s = side(size);
        QRectF box(x - s, cy - s / 2, s, s);
        x -= s + 9;
        return box;
    };
    m.play = take(9);
    if (comment) m.comment = take(10);
    if (pin) m.pin = take(11);
    // Adding back the last gap makes left the left edge of the leftmost box.
    m.left = x + 9;
    return m;
}

} // namespace

RecentRow::RecentRow(Store& store, const Recent& recent, bool pinned, QWidget* parent)
    : QAbstractButton(parent)
    , m_store(store)
    , m_recent(recent)
    , m_pinned(pinned)
{
    setFont(Theme::font(13));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

QString RecentRow::mainText() const
{
    // An empty title falls back to the project's name, and projectText then stays empty so the
    // name is not shown twice.
    const QString text =
        m_recent.title.isEmpty() ? m_store.name(m_recent.projectID) : m_recent.title;
    return withEmoji(m_recent.emoji, text);
}

QString RecentRow::projectText() const
{
    if (m_recent.title.isEmpty()) return QString();
    const std::optional<Project> p = m_store.project(m_recent.projectID);
    // A project the store does not know shows no project text.
    return p ? withEmoji(p->emoji, p->name) : QString();
}

bool RecentRow::showsPinMark() const
{
    return m_pinned;
}

bool RecentRow::showsCommentMark() const
{
    return !m_recent.note.isEmpty();
}

QString RecentRow::commentTooltip() const
{
    // A tool tip is read as markup only when it looks like markup: the comment is made markup
    // that says the text as it was typed, ampersands, angle brackets and line breaks alike.
    return Qt::convertFromPlainText(m_recent.note, Qt::WhiteSpacePre);
}

QColor RecentRow::dotColor() const
{
    const std::optional<Project> p = m_store.project(m_recent.projectID);
    // A project the store does not know gets the system gray dot.
    return p ? ProjectColorGui::color(p->color) : Theme::system(SystemColor::Gray);
}

void RecentRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (m_hover) p.fillPath(roundedPath(r, 8), Theme::color(Role::NotchInk, this, 0.07));
    const double cy = r.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(dotColor());
    // A 7-pixel dot, 8 pixels in from the left, vertically centred.
    p.drawEllipse(QRectF(8, cy - 3.5, 7, 7));

    const Marks m = marks(r, showsPinMark(), showsCommentMark());
    // The flexible space before the marks is at least 8 points.
    const double textRight = m.left - 8;
    // Text starts after the 8-pixel margin, the 7-pixel dot and a 9-pixel gap: 24.
    double x = 8 + 7 + 9;
    const QFontMetrics fm = fontMetrics();
    const QString main = mainText();
    // The main text takes its own width plus 1, capped at the space left; the cap can go negative
    // when the marks reach this far, so it is clamped to 0 for drawing.
    const double mainWidth = std::min<double>(fm.horizontalAdvance(main) + 1, textRight - x);
    p.setPen(Theme::color(Role::NotchInk, this, 0.85));
    p.drawText(QRectF(x, 0, std::max(0.0, mainWidth), r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fm.elidedText(main, Qt::ElideRight, int(std::max(0.0, mainWidth))));
    x += mainWidth + 9;
    const QString project = projectText();
    // The project name is drawn only if space remains after the main text and its 9-pixel gap.
    if (!project.isEmpty() && x < textRight) {
        p.setPen(Theme::color(Role::NotchInk, this, 0.4));
        p.drawText(QRectF(x, 0, textRight - x, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(project, Qt::ElideRight, int(textRight - x)));
    }
    if (m.pin)
        AppIcon::image(QStringLiteral("bookmark"), 11)
            .paint(p, *m.pin, Theme::color(Role::NotchInk, this, 0.45));
    if (m.comment)
        AppIcon::image(QStringLiteral("message-square-text"), 10)
            .paint(p, *m.comment, Theme::color(Role::NotchInk, this, 0.35));
    // The play mark is always drawn, at the opacity playOpacity gives.
    AppIcon::image(QStringLiteral("play"), 9)
        .paint(p, m.play, Theme::color(Role::NotchInk, this, playOpacity()));
}

void RecentRow::enterEvent(QEnterEvent* e)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void RecentRow::leaveEvent(QEvent* e)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void RecentRow::contextMenuEvent(QContextMenuEvent* e)
{
    // Accepted so the event does not reach the parent; with the row as owner, no menu shows if a
    // rebuild deletes the row first.
    e->accept();
    popUpPanelMenu(menu, this);
}

bool RecentRow::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // The same layout as painting, so hover areas match the drawn marks.
        const Marks m = marks(QRectF(rect()), showsPinMark(), showsCommentMark());
        if (m.pin && m.pin->contains(help->pos()))
            QToolTip::showText(help->globalPos(), L("Закреплено"), this);
        else if (m.comment && m.comment->contains(help->pos()))
            QToolTip::showText(help->globalPos(), commentTooltip(), this);
        else
            QToolTip::hideText();
        // Every tool-tip event ends here, including outside the marks, so the base class never
        // shows a tool tip.
        return true;
    }
    return QAbstractButton::event(e);
}

// ---- RecentsList

RecentsList::RecentsList(const AppLanguage& language, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_hint(new TextLine)
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(1);
    m_hint->setFont(Theme::font(12));
    m_hint->setTint(Tint::of(Role::NotchInk, 0.35));
    auto* hintBox = new QWidget;
    auto* hintRow = new QHBoxLayout(hintBox);
    hintRow->setContentsMargins(8, 6, 8, 6);
    hintRow->addWidget(m_hint);
    // The hint box is item 0 of the column; setItems relies on that to show or hide it.
    m_column->addWidget(hintBox);
    m_hint->setText(L("Здесь появятся последние задачи"));
    connect(&language, &AppLanguage::changed, m_hint,
            [this] { m_hint->setText(L("Здесь появятся последние задачи")); });
}

bool RecentsList::showsHint() const
{
    return m_rows.isEmpty();
}

void RecentsList::setItems(Store& store, QList<Item> items)
{
    // Each item becomes one signature of every field the row shows, including project name, emoji
    // and colour, joined with control-character separators; an absent emoji is written as a
    // separator character, so it differs from an empty one.
    QStringList shown;
    for (const Item& item : items) {
        const std::optional<Project> p = store.project(item.recent.projectID);
        shown << QStringList{tav::Uuid::text(item.recent.entryID),
                             item.recent.title,
                             tav::Uuid::idText(item.recent.projectID),
                             item.recent.note,
                             item.recent.emoji.value_or(QStringLiteral("\x01")),
                             item.pinned ? QStringLiteral("pin") : QStringLiteral("-"),
                             p ? p->name + QLatin1Char('\x01') + p->emoji.value_or(QString()) +
                                     QLatin1Char('\x01') + p->color.rawValue
                               : QString(),
                             store.name(item.recent.projectID)}
                     .join(QLatin1Char('\x02'));
    }
    // Rows are rebuilt only when some shown field changed; otherwise the existing rows, and their
    // hover state, stay.
    if (shown != m_shown) {
        m_shown = shown;
        // Deleting a row also takes it out of the layout.
        for (RecentRow* row : m_rows)
            delete row;
        m_rows.clear();
        for (const Item& item : items) {
            // Created without a parent; adding it to the column reparents it to this list.
            auto* row = new RecentRow(store, item.recent, item.pinned);
            connect(row, &QAbstractButton::clicked, this,
                    [this, row] { emit chosen(row->recent()); });
            m_rows.append(row);
            m_column->addWidget(row);
        }
    }
    // The hint shows only without rows. One signature per item means equal lists imply equal
    // counts, so items and m_rows line up index by index when the menus are handed out below.
    m_column->itemAt(0)->widget()->setVisible(m_rows.isEmpty());
    // The menus follow the latest state even when the rows stay.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->menu = items[i].menu;
}
