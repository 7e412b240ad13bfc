/*
 * Turns a task and its row state into a TaskRowLook, then lays out and draws that look;
 * TaskListRow draws itself through paint() here. TaskRowContext reads the moment and the language
 * once and, for many rows, indexes the store's projects, so each look() call only copies values.
 * places() fixes every part's rectangle for a given width. height() and naturalWidth() are derived
 * from the same constants and line heights, and paint() draws at those places in the row's own
 * coordinates. The line heights and the due label's look are cached in function-local statics.
 */
#include "journal/TaskRowPaint.h"

#include "journal/TaskListRow.h"
#include "journal/TaskViews.h"
#include "kit/EmojiPaint.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "store/DueDate.h"
#include "store/Store.h"
#include "tasks/DueLabel.h"
#include "tasks/TaskCheckmark.h"
#include "tasks/TaskEmoji.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

namespace {

// The row's padding above and below, the room between its parts, the check's frame, the
// buttons' frame and the room between the title and the project under it.
constexpr int padding = 6;
constexpr int spacing = 10;
constexpr int checkFrame = 28;
constexpr int checkSide = 18;
constexpr int buttonFrame = 22;
constexpr int titleGap = 2;

QFont titleFont(bool done)
{
    QFont f = Theme::font(15);
    // Striking through does not change the line height, so the cache measures the font that is not
    // done.
    f.setStrikeOut(done);
    return f;
}

QFont projectFont()
{
    return Theme::font(11);
}

// The heights of the title's line and of the project's, taken again when the application's
// font changes: a list of thousands asks for them for every row.
struct LineHeights {
    QFont base;
    int title = 0;
    int project = 0;
};

const LineHeights& lineHeights()
{
    static LineHeights h;
    const QFont base = QApplication::font();
    // The cache stays valid while it holds a measurement and the application's font equals the one
    // it was measured with. A font change triggers one new measurement.
    if (h.title > 0 && h.base == base) return h;
    h.base = base;
    h.title = QFontMetrics(titleFont(false)).height();
    h.project = QFontMetrics(projectFont()).height();
    return h;
}

const DueLabel::Look& dueLook()
{
    // The due look is built once, on the first call.
    static const DueLabel::Look look = DueLabel::journal(13);
    return look;
}

} // namespace

QString TaskRowLook::dueText() const
{
    // Without a due or a language the text is empty.
    return due && language ? DueDate::text(*language, *due, dueMinutes, now) : QString();
}

// ---- TaskRowContext

TaskRowContext::TaskRowContext(const Store& store, bool dueOn, bool manyRows)
    : m_dueOn(dueOn)
    , m_store(&store)
    , m_indexed(manyRows)
    , m_now(store.now())
    , m_language(&store.language())
{
    // Only a many-row context builds the index. A single row's look asks the store on each call
    // instead.
    if (manyRows)
        for (const Project& p : store.projects())
            m_projects.insert(p.id, p);
}

TaskRowLook TaskRowContext::look(const TodoTask& task, bool hover, bool checking, bool pickingEmoji,
                                 bool pickingDue) const
{
    TaskRowLook look;
    look.title = EmojiText::text(task.emoji, task.title);
    look.done = task.done;
    look.checked = task.done || checking;
    look.priority = task.priority;
    if (task.projectID && !m_indexed) {
        look.project = m_store->project(task.projectID);
    } else if (task.projectID) {
        const auto found = m_projects.constFind(*task.projectID);
        // A project the store no longer has leaves look.project empty, so the project line shows
        // the no-project text.
        if (found != m_projects.constEnd()) look.project = *found;
    }
    look.projectShown = task.projectID || hover;
    look.due = task.due;
    look.dueMinutes = task.dueMinutes;
    look.dueShown = m_dueOn && !task.done && (task.due || hover || pickingDue);
    look.emojiShown = hover || pickingEmoji;
    // Start shows only on hover for an open task, but places() keeps room for it on every open
    // task.
    look.startShown = hover && !task.done;
    look.now = m_now;
    look.language = m_language;
    return look;
}

// ---- TaskRowPaint

TaskRowPaint::Places TaskRowPaint::places(const TaskRowLook& look, int width)
{
    Places at;
    const int titleHeight = lineHeights().title;
    QSize project;
    if (look.projectShown) {
        const QFont font = projectFont();
        const QString text = ProjectMenuButton::textOf(false, look.project);
        project = QSize((look.project ? 12 : 0) + int(std::ceil(EmojiPaint::width(font, text))) + 1,
                        lineHeights().project);
    }
    const QSize due = look.dueShown ? DueLabel::size(dueLook(), look.dueText()) : QSize();
    const int block = titleHeight + (look.projectShown ? titleGap + project.height() : 0);
    const int inner = std::max({checkFrame, block, buttonFrame});
    at.height = padding + inner + padding;

    // Left to right: the check, the title block taking what is left, the due, the emoji and
    // the start buttons, each centred in the row's height.
    const bool startPlace = !look.done;
    // The check, the title block and the emoji are always counted; the due and the start are
    // counted when they have a place.
    const int parts = 3 + (look.dueShown ? 1 : 0) + (startPlace ? 1 : 0);
    const int fixed = checkFrame + (look.dueShown ? due.width() : 0) + buttonFrame +
                      (startPlace ? buttonFrame : 0);
    // For example, an open task without a due at width 400 has fixed 28 + 22 + 22 = 72 and 4
    // parts. The block gets 400 - 72 - 30 = 298.
    const int blockWidth = std::max(0, width - fixed - spacing * (parts - 1));
    const auto centred = [&](int x, QSize size) {
        return QRect(QPoint(x, padding + (inner - size.height()) / 2), size);
    };
    at.check = centred(0, QSize(checkFrame, checkFrame));
    int x = checkFrame + spacing;
    // The block's room beyond its parts goes above, between and below them alike.
    const int extra = (inner - block) / (look.projectShown ? 3 : 2);
    at.title = QRect(x, padding + extra, blockWidth, titleHeight);
    if (look.projectShown)
        at.project = QRect(QPoint(x, at.title.bottom() + 1 + titleGap + extra), project);
    x += blockWidth + spacing;
    if (look.dueShown) {
        at.due = centred(x, due);
        x += due.width() + spacing;
    }
    at.emoji = centred(x, QSize(buttonFrame, buttonFrame));
    x += buttonFrame + spacing;
    if (startPlace) at.start = centred(x, QSize(buttonFrame, buttonFrame));
    return at;
}

int TaskRowPaint::height(const TaskRowLook& look)
{
    // The same height as places() computes, without measuring the project or due widths.
    const int block =
        lineHeights().title + (look.projectShown ? titleGap + lineHeights().project : 0);
    return padding + std::max({checkFrame, block, buttonFrame}) + padding;
}

int TaskRowPaint::naturalWidth(const TaskRowLook& look)
{
    const int title = int(std::ceil(EmojiPaint::width(titleFont(look.done), look.title))) + 1;
    // At width 0 the block clamps to 0, leaving only the fixed parts' places.
    const Places at = places(look, 0);
    int fixed = 0;
    int parts = 0;
    // The due and start places are empty when they are absent. Each fixed part adds one spacing,
    // which covers the gaps between all parts including the title. For a check, an emoji and a
    // start that is 72 + title + 30.
    for (const QRect& r : {at.check, at.due, at.emoji, at.start})
        if (!r.isEmpty()) {
            fixed += r.width();
            ++parts;
        }
    return fixed + title + spacing * parts;
}

void TaskRowPaint::paint(QPainter& p, const TaskRowLook& look, const QRect& rect,
                         const QWidget* scheme)
{
    const Places at = places(look, rect.width());
    p.save();
    // The places are in row coordinates, so the painter moves to the row's corner first.
    p.translate(rect.topLeft());

    TaskCheckmark::Look check;
    check.priority = look.priority;
    check.done = look.checked;
    check.side = checkSide;
    check.ink = Theme::color(Role::Secondary, scheme);
    // Uses the same done colour rule as the live row's refresh(): the project's colour, or gray
    // without one.
    check.doneColor = look.project ? ProjectColorGui::color(look.project->color)
                                   : Theme::system(SystemColor::Gray);
    check.ringScale = look.ringScale;
    check.ringOpacity = look.ringOpacity;
    TaskCheckmark::paint(p, QRectF(at.check), check, scheme);

    // The title as a line of text draws it: no antialiasing but the text's own.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFont title = titleFont(look.done);
    p.setFont(title);
    p.setPen(Theme::color(look.done ? Role::Secondary : Role::Primary, scheme));
    // The title is elided to the width its place leaves.
    EmojiPaint::draw(p, QRectF(at.title), Qt::AlignLeft | Qt::AlignVCenter,
                     EmojiPaint::elided(title, look.title, at.title.width()));
    p.restore();

    if (look.projectShown) {
        // ProjectMenuButton::paint draws in the painter's font, so the project font is set first.
        p.setFont(projectFont());
        ProjectMenuButton::paint(p, QRectF(at.project), false, look.project, scheme);
    }
    if (look.dueShown) {
        // A due takes its colour from dueColor. Without one, the calendar icon is drawn in the due
        // look's ink colour.
        const QColor color = look.due ? dueColor(*look.due, look.dueMinutes, look.now, scheme)
                                      : Theme::color(dueLook().ink, scheme, dueLook().icon);
        DueLabel::paint(p, QRectF(at.due), dueLook(), look.dueText(), color);
    }
    using Part = TaskRowLook::Part;
    // The emoji and start places are always kept, and the icons are only drawn while shown, so the
    // title does not shift on hover.
    if (look.emojiShown)
        TaskViews::IconButton::paintIcon(p, QRectF(at.emoji), QStringLiteral("smile"), 13,
                                         look.hovered == Part::emoji, scheme);
    if (look.startShown)
        TaskViews::IconButton::paintIcon(p, QRectF(at.start), QStringLiteral("play"), 11,
                                         look.hovered == Part::start, scheme);
    p.restore();
}
