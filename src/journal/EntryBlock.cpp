/*
 * Paints an entry's block on the day grid and the hover card beside it, and keeps the resize
 * cursor over block edges. EntryBlock::content() decides from the block's size which lines fit,
 * and paint() draws only those lines. HoverCard::content() gathers the card's texts, and
 * layoutCard() measures them for both height() and paint(), so the card is drawn at the height it
 * reported. CursorStack keeps a count of override cursors in one global for the whole program.
 * EdgeCursor pushes the resize cursor on entering an edge zone and pops it on leaving, keeping
 * that count balanced.
 */
#include "journal/EntryBlock.h"

#include "journal/core/DayGridMath.h"
#include "kit/ProjectColors.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "store/Store.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>

namespace {

// Sizes in points compared in content(): each height threshold lets one more line in, and the
// width limit applies to the duration only.
constexpr double kTextMin = 16;      // below: bar and background only
constexpr double kWideInset = 26;    // from here the text column is inset 4 pt, else 1 pt
constexpr double kRangeMin = 34;     // the time range line
constexpr double kProjectMin = 50;   // the project line (entries with a title)
constexpr double kDurationMin = 170; // the duration needs a block wider than this

// Hover card metrics: the inner padding, the gap between its blocks of lines, and its corner
// radius.
constexpr double kCardPadding = 11;
constexpr double kCardSpacing = 6;
constexpr double kCardCorner = 10;

QString hhmm(const AppLanguage& language, Moment m)
{
    return Fmt::time(language, m);
}

QString withEmoji(const std::optional<QString>& emoji, const QString& text)
{
    // The emoji is prefixed with one space only when present and not empty. Otherwise the text
    // comes back unchanged.
    return emoji && !emoji->isEmpty() ? *emoji + u' ' + text : text;
}

QFont callout(QFont::Weight weight = QFont::Normal)
{
    return Theme::font(12, weight);
}

// The text cut into at most `maxLines` lines of `width`, the last one ending in an ellipsis
// when the text goes on.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList out;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // Once maxLines - 1 lines are taken, the next line takes everything left. With maxLines 2,
        // the first line is kept trimmed and the second holds the elided rest.
        if (out.size() == maxLines - 1) {
            // The last line allowed takes the rest of the text, elided.
            const QString rest = text.mid(line.textStart()).simplified();
            out.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        out.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return out;
}

// The text's lines, as Qt breaks them at its explicit line feeds and then by width.
QStringList noteLines(const QString& note, const QFont& font, double width, int maxLines)
{
    QString flat = note;
    // QTextLayout breaks at QChar::LineSeparator, not at '\n', so the feeds are swapped before
    // wrapping.
    flat.replace(u'\n', QChar::LineSeparator);
    return wrapped(flat, font, width, maxLines);
}

QColor material(Scheme scheme)
{
    // The card's near-opaque background, alpha 245, dark or light by scheme.
    return scheme == Scheme::Dark ? QColor(44, 44, 46, 245) : QColor(246, 246, 246, 245);
}

} // namespace

QString timeRange(const AppLanguage& language, Moment from, Moment to)
{
    return hhmm(language, from) + QStringLiteral(" \u2013 ") + hhmm(language, to);
}

QColor entryColour(const Store& store, const Entry& entry)
{
    // A project that no longer exists in the store gets the same grey as none.
    if (const auto project = store.project(entry.projectID))
        return ProjectColorGui::color(project->color);
    return Theme::system(SystemColor::Gray);
}

double EntryBlock::netDuration(const CalendarPlacement& placement)
{
    const Entry& e = placement.entry;
    // A running entry is counted up to the placement's end, and paused time is measured to that
    // same point. Example: start 10:00, placement end 11:00, 15 min paused gives 2700 s. The
    // result never goes below 0.
    const Moment end = e.end.value_or(placement.end);
    return std::max(0.0, (end - e.start) - e.paused(placement.end));
}

EntryBlock::Content EntryBlock::content(const CalendarPlacement& placement, double height,
                                        double width, const Store& store)
{
    const Entry& e = placement.entry;
    Content c;
    // The border is decided before the size check, so even a block too short for text outlines a
    // running entry.
    c.border = e.isRunning();
    if (height < kTextMin) return c;
    c.text = true;
    c.inset = height >= kWideInset ? 4 : 1;
    c.emoji = e.emoji;
    // An untitled entry shows the project's name as its title. The project line below is added
    // only for titled entries, so the name never shows twice.
    c.title = e.title.isEmpty() ? store.name(e.projectID) : e.title;
    // The duration depends on width alone. Example: height 40, width 120 gives text with inset 4
    // and the range, but no project line (under 50) and no duration.
    if (width > kDurationMin) c.duration = Fmt::short_(store.language(), netDuration(placement));
    if (height >= kProjectMin && !e.title.isEmpty()) c.project = store.name(e.projectID);
    if (height >= kRangeMin)
        c.range = hhmm(store.language(), placement.start) + QStringLiteral(" \u2013 ") +
                  (e.isRunning() ? L("сейчас") : hhmm(store.language(), placement.end));
    return c;
}

void EntryBlock::paint(QPainter& p, const QRectF& frame, const CalendarPlacement& placement,
                       bool active, const Store& store, Scheme scheme)
{
    const QColor colour = entryColour(store, placement.entry);
    const Content c = content(placement, frame.height(), frame.width(), store);
    p.save();
    QPainterPath shape;
    shape.addRoundedRect(frame, corner, corner);
    // Clipping to the rounded shape gives the fill and the colour bar the block's corners.
    // Clipping is turned off again before the border so the stroke is not cut.
    p.setClipPath(shape);
    QColor fill = colour;
    // The active block gets a stronger tint of the same colour.
    fill.setAlphaF(active ? 0.36f : 0.24f);
    p.fillRect(frame, fill);
    p.fillRect(QRectF(frame.left(), frame.top(), barWidth, frame.height()), colour);

    if (c.text) {
        const QColor primary = Theme::color(Role::Primary, scheme);
        const QColor secondary = Theme::color(Role::Secondary, scheme);
        const double left = frame.left() + barWidth + 6;
        const double right = frame.right() - 6;
        double y = frame.top() + c.inset;
        const QFont titleFont = Theme::font(12, QFont::Medium);
        const QFont small = Theme::font(11);
        const QFontMetricsF tm(titleFont);
        const QFontMetricsF sm(small);
        double titleRight = right;
        // The duration is placed first, right-aligned, so the title is elided to the width left,
        // minus a 6 pt gap.
        if (c.duration) {
            const double w = sm.horizontalAdvance(*c.duration);
            p.setFont(small);
            p.setPen(secondary);
            // On the title's baseline.
            p.drawText(QPointF(right - w, y + tm.ascent()), *c.duration);
            titleRight = right - w - 6;
        }
        p.setFont(titleFont);
        p.setPen(primary);
        p.drawText(QPointF(left, y + tm.ascent()),
                   tm.elidedText(withEmoji(c.emoji, c.title), Qt::ElideRight,
                                 std::max(0.0, titleRight - left)));
        y += tm.height() + 1;
        p.setFont(small);
        p.setPen(secondary);
        // The project line, then the range, each skipped when absent. The heights checked in
        // content() keep them inside the block, and the clip cuts any overflow.
        for (const auto* line : {&c.project, &c.range}) {
            if (!*line) continue;
            p.drawText(QPointF(left, y + sm.ascent()),
                       sm.elidedText(**line, Qt::ElideRight, std::max(0.0, right - left)));
            y += sm.height() + 1;
        }
    }
    p.setClipping(false);
    if (c.border) {
        QColor edge = colour;
        edge.setAlphaF(0.7f);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(edge, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
    }
    p.restore();
}

HoverCard::Content HoverCard::content(const Entry& entry, Moment now, const Store& store,
                                      bool ratesOn)
{
    Content c;
    // The card shows the untitled label rather than the project's name, and always gives the
    // project a line of its own.
    c.title = entry.title.isEmpty() ? L("Без описания") : entry.title;
    c.emoji = entry.emoji;
    c.colour = entryColour(store, entry);
    c.project = store.name(entry.projectID);
    c.start = hhmm(store.language(), entry.start);
    c.end = entry.end ? hhmm(store.language(), *entry.end) : L("сейчас");
    // Measured at `now`, so a running entry's duration and amount keep growing.
    const double seconds = entry.duration(now);
    c.duration = Fmt::short_(store.language(), seconds);
    if (ratesOn) {
        const auto project = store.project(entry.projectID);
        if (project && project->rate)
            c.amount = Fmt::money(store.language(), Fmt::currency(store.defaults()),
                                  seconds * *project->rate / 3600.0);
    }
    c.note = entry.note;
    return c;
}

namespace {

struct CardLayout {
    QStringList title;
    QStringList note;
    double height = 0;
};

CardLayout layoutCard(const HoverCard::Content& c)
{
    // Text wraps to the card width less the padding on both sides.
    const double inner = HoverCard::width - 2 * kCardPadding;
    CardLayout l;
    l.title = wrapped(withEmoji(c.emoji, c.title), callout(QFont::Medium), inner, 2);
    if (!c.note.isEmpty()) l.note = noteLines(c.note, callout(), inner, 3);
    const double line = QFontMetricsF(callout()).height();
    const double titleLine = QFontMetricsF(callout(QFont::Medium)).height();
    // Height is padding above and below, the title lines, one line per detail row, one spacing
    // between blocks, and the note lines. With one title line, no amount and no note: 22 + title
    // line + 4 lines + 4 × 6.
    int rows = 4 + (c.amount ? 1 : 0); // project, start, end, duration, amount
    double h = kCardPadding * 2 + titleLine * l.title.size() + rows * line;
    int blocks = 1 + rows + (l.note.isEmpty() ? 0 : 1);
    h += (blocks - 1) * kCardSpacing + line * l.note.size();
    l.height = h;
    return l;
}

} // namespace

double HoverCard::height(const Content& c)
{
    return layoutCard(c).height;
}

void HoverCard::paint(QPainter& p, const QPointF& origin, const Content& c, Scheme scheme)
{
    const CardLayout l = layoutCard(c);
    const QRectF frame(origin, QSizeF(width, l.height));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow 4 pt below, fading out over about 10 pt.
    p.setPen(Qt::NoPen);
    // Five rounded rects, each 2 pt larger and offset 4 pt down, at alpha 10. Their overlap
    // darkens toward the card's edge.
    for (int k = 1; k <= 5; ++k) {
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(frame.translated(0, 4).adjusted(-k * 2, -k * 2, k * 2, k * 2),
                          kCardCorner + k * 2, kCardCorner + k * 2);
    }
    p.setBrush(material(scheme));
    p.drawRoundedRect(frame, kCardCorner, kCardCorner);
    p.setBrush(Qt::NoBrush);
    // A 1 pt hairline in primary at 10% opacity, inset half a point so it falls on whole pixels.
    p.setPen(QPen(Theme::color(Role::Primary, scheme, 0.1), 1));
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), kCardCorner - 0.5, kCardCorner - 0.5);

    const QColor primary = Theme::color(Role::Primary, scheme);
    const QColor secondary = Theme::color(Role::Secondary, scheme);
    const double left = frame.left() + kCardPadding;
    const double right = frame.right() - kCardPadding;
    double y = frame.top() + kCardPadding;
    const QFontMetricsF fm(callout());
    const QFontMetricsF tm(callout(QFont::Medium));

    p.setFont(callout(QFont::Medium));
    p.setPen(primary);
    for (const QString& line : l.title) {
        p.drawText(QPointF(left, y + tm.ascent()), line);
        y += tm.height();
    }
    y += kCardSpacing;

    p.setFont(callout());
    p.setPen(Qt::NoPen);
    p.setBrush(c.colour);
    // A 7 pt dot in the entry's colour, centred on the project line. The project text starts 13 pt
    // in, after it.
    p.drawEllipse(QRectF(left, y + (fm.height() - 7) / 2, 7, 7));
    p.setPen(secondary);
    p.drawText(QPointF(left + 13, y + fm.ascent()),
               fm.elidedText(c.project, Qt::ElideRight, right - left - 13));
    y += fm.height() + kCardSpacing;

    // Draws a label at the left and its value right-aligned, then moves down one line and one
    // spacing.
    auto row = [&](const QString& label, const QString& value) {
        p.setPen(secondary);
        p.drawText(QPointF(left, y + fm.ascent()), label);
        p.setPen(primary);
        p.drawText(QPointF(right - fm.horizontalAdvance(value), y + fm.ascent()), value);
        y += fm.height() + kCardSpacing;
    };
    row(L("Начало"), c.start);
    row(L("Конец"), c.end);
    row(L("Длительность"), c.duration);
    if (c.amount) row(L("Сумма"), *c.amount);
    p.setPen(secondary);
    for (const QString& line : l.note) {
        p.drawText(QPointF(left, y + fm.ascent()), line);
        y += fm.height();
    }
    p.restore();
}

namespace {
// One count shared by every EdgeCursor, which a test can compare against zero.
int g_cursorDepth = 0;
}

void CursorStack::pushResize()
{
    // Qt's override cursors stack up, so each push needs exactly one restore. The count mirrors
    // that.
    QGuiApplication::setOverrideCursor(QCursor(Qt::SizeVerCursor));
    ++g_cursorDepth;
}

void CursorStack::pop()
{
    QGuiApplication::restoreOverrideCursor();
    --g_cursorDepth;
}

int CursorStack::depth()
{
    return g_cursorDepth;
}

void EdgeCursor::moved(const QUuid& owner, double d, double height, bool enabled)
{
    // Another block's cursor is that block's to pop, as its pointer left it.
    if (owner != m_owner) release();
    m_owner = owner;
    const bool inZone = enabled && DayGridMath::edgeAt(d, height).has_value();
    // Only a change between inside and outside a zone pushes or pops, so moving within a zone
    // pushes just once.
    if (inZone == m_pushed) return;
    if (inZone)
        CursorStack::pushResize();
    else
        CursorStack::pop();
    m_pushed = inZone;
}

void EdgeCursor::release()
{
    // The owner is cleared as well, so the next moved() does not release again.
    if (m_pushed) CursorStack::pop();
    m_pushed = false;
    m_owner = QUuid();
}
