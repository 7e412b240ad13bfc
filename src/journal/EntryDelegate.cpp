/*
 * Draws each row of the entries list straight from the model's roles, either a day header or an
 * entry card, and catches clicks on the entry's button without any child widget. paint dispatches
 * to paintHeader or paintEntry. These build rectangles from the static geometry helpers and draw
 * through drawText and drawWithEmoji, which go through shaped. They share mutable caches: the
 * per-face fonts and metrics, rebuilt by fonts() when the application font changes, and the shaped
 * texts, which fonts() empties on such a change. Under a clip that covers only a row's time, most
 * drawing steps return early.
 */
#include "journal/EntryDelegate.h"

#include "journal/EntriesModel.h"
#include "kit/AppIcon.h"
#include "kit/EmojiPixmap.h"
#include "kit/Theme.h"
#include "platform/Language.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Vertical padding of a day header above and below its text; paintHeader and totalRect add 6 more
// at the top.
constexpr int kHeaderTop = 10;
constexpr int kHeaderBottom = 2;
// An entry row's inner rectangle shrinks by kRowPad plus 2 on each vertical side, and sizeHint
// adds kRowPad twice plus 4.
constexpr int kRowPad = 5;
constexpr int kLineGap = 3;
// Texts kept shaped: several screens of rows.
constexpr qsizetype kKeptTexts = 6000;

} // namespace

// The cache's limit counts texts, since shaped inserts each with QCache's default cost of 1.
EntryDelegate::EntryDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_texts(kKeptTexts)
{
}

// Right-aligned 8 px inside the inset and vertically centred. Example: a row spanning x 0–399
// gives an inner right of 379, so left = 379 − 8 − 22 + 1 = 350 and the button spans 350–371.
QRect EntryDelegate::buttonRect(const QRect& row)
{
    const QRect inner = row.adjusted(inset, 0, -inset, 0);
    return QRect(inner.right() - 8 - buttonSide + 1, inner.center().y() - buttonSide / 2,
                 buttonSide, buttonSide);
}

// Sits spacing left of the button with a fixed width: for that row, left = 350 − 14 − 88 = 248, so
// it spans 248–335, with the row's height less 7 on top and bottom.
QRect EntryDelegate::durationRect(const QRect& row)
{
    const QRect inner = row.adjusted(inset, kRowPad + 2, -inset, -kRowPad - 2);
    return QRect(buttonRect(row).left() - spacing - durationWidth, inner.top(), durationWidth,
                 inner.height());
}

// Unlike paintHeader, which measures the total, this takes the right half of the header's text
// area less 36 px, clamped to zero width when the header is very narrow.
QRect EntryDelegate::totalRect(const QRect& header)
{
    const QRect r = header.adjusted(inset + 8, kHeaderTop + 6, -inset, -kHeaderBottom);
    const int left = r.left() + r.width() / 2;
    return QRect(left, r.top(), std::max(0, r.right() - 36 - left + 1), r.height());
}

// This and the next two only forward to EntriesModel's static functions of the same name.
QString EntryDelegate::titleText(const Entry& entry)
{
    return EntriesModel::titleText(entry);
}

QString EntryDelegate::durationText(const AppLanguage& language, const Entry& entry, Moment now)
{
    return EntriesModel::durationText(language, entry, now);
}

double EntryDelegate::dayTotal(const QList<Entry>& entries, Moment now)
{
    return EntriesModel::dayTotal(entries, now);
}

// fonts() indexes this list by Face, so it needs at least `faces` entries.
QList<QFont> EntryDelegate::rowFonts()
{
    // In the order of Face.
    return {Theme::font(15, QFont::DemiBold), Theme::font(13), Theme::font(11), Theme::font(12)};
}

// Rebuilds only when QApplication::font() differs from the stored base, so a font change shows on
// the next paint or size hint. Emptying m_texts is needed because every cached QStaticText was
// prepared with the old fonts.
const EntryDelegate::Fonts& EntryDelegate::fonts() const
{
    const QFont base = QApplication::font();
    if (m_fontsKnown && base == m_fonts.base) return m_fonts;
    m_fonts.base = base;
    const QList<QFont> made = rowFonts();
    for (int f = 0; f < faces; ++f) {
        m_fonts.font[f] = made[f];
        const QFontMetricsF metrics(m_fonts.font[f]);
        // Height and ascent are whole pixels from QFontMetrics, so vertical centring stays on
        // whole pixels; the space width stays fractional.
        m_fonts.height[f] = QFontMetrics(m_fonts.font[f]).height();
        m_fonts.ascent[f] = QFontMetrics(m_fonts.font[f]).ascent();
        m_fonts.space[f] = metrics.horizontalAdvance(QLatin1Char(' '));
        m_fonts.emojiAscent[f] = EmojiPixmap::ascent(m_fonts.font[f]);
    }
    m_fontsKnown = true;
    m_texts.clear();
    return m_fonts;
}

// The same text elided to two widths, or drawn whole, is cached as separate entries. On a miss the
// text is elided first when width is not negative, then prepared with an identity transform.
const QStaticText& EntryDelegate::shaped(const QString& text, Face face, int width) const
{
    const TextKey key{text, face, width};
    if (const QStaticText* found = m_texts.object(key)) return *found;
    // fonts() may empty the cache here; nothing taken from it is held yet.
    const QFont& font = fonts().font[face];
    auto* shapedText = new QStaticText(
        width < 0 ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    shapedText->setTextFormat(Qt::PlainText);
    shapedText->prepare(QTransform(), font);
    // Kept until a later text pushes it out: the caller uses it before shaping another.
    m_texts.insert(key, shapedText);
    return *shapedText;
}

// With no clipping nothing is skipped; otherwise only the clip's bounding rectangle is tested, so
// a rect inside those bounds is drawn even if the clip region itself misses it.
bool EntryDelegate::outsideClip(const QPainter* p, const QRect& rect)
{
    return p->hasClipping() && !p->clipBoundingRect().intersects(rect);
}

void EntryDelegate::drawText(QPainter* p, const QRect& rect, Qt::Alignment align,
                             const QString& text, Face face, bool elide) const
{
    if (text.isEmpty() || outsideClip(p, rect)) return;
    // The fonts first: a change of them empties the shaped texts.
    const Fonts& f = fonts();
    const QStaticText& t = shaped(text, face, elide ? rect.width() : -1);
    const QSizeF size = t.size();
    // Right alignment ends the text at the rectangle's exclusive edge: a 40.5-wide text in the
    // 248–335 duration rect starts at 336 − 40.5 = 295.5.
    const double x = (align & Qt::AlignRight) ? rect.right() + 1 - size.width() : rect.left();
    // Centred with the face's font height, not the shaped size, so texts of one face line up the
    // same way in every row.
    const double y = rect.top() + (rect.height() - f.height[face]) / 2;
    p->setFont(f.font[face]);
    p->drawStaticText(QPointF(x, y), t);
}

void EntryDelegate::drawWithEmoji(QPainter* p, const QRect& rect, const QString& emoji,
                                  const QString& text, Face face) const
{
    if (outsideClip(p, rect)) return;
    double x = rect.left();
    if (!emoji.isEmpty()) {
        const Fonts& f = fonts();
        // The picture is made for the device's pixel ratio and tinted with the current pen colour,
        // so the caller sets the pen before this call.
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        const QPixmap& picture = EmojiPixmap::get(emoji, f.font[face], dpr, p->pen().color());
        // On the text's baseline, as the emoji would stand within the text.
        const double baseline = rect.top() + (rect.height() - f.height[face]) / 2 + f.ascent[face];
        p->drawPixmap(QPointF(x, baseline - f.emojiAscent[face]), picture);
        // The text starts one space after the picture's logical width, and drawText elides it to
        // what is left of the rectangle.
        x += picture.deviceIndependentSize().width() + f.space[face];
    }
    const int left = int(std::lround(x));
    drawText(p, QRect(left, rect.top(), std::max(0, rect.right() + 1 - left), rect.height()),
             Qt::AlignLeft, text, face, true);
}

void EntryDelegate::drawIcon(QPainter* p, const QRectF& target, const QString& name,
                             const QColor& tint) const
{
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    // The pixmap is made once per name, tint and pixel ratio, at target's width, then drawn scaled
    // into target each time.
    const IconKey key{name, tint.rgba(), dpr};
    auto found = m_icons.constFind(key);
    if (found == m_icons.cend())
        found = m_icons.insert(key, AppIcon::image(name, target.width()).pixmap(tint, dpr));
    p->drawPixmap(target, *found, QRectF(QPointF(), found->size()));
}

// ShapeRole packs the project line into bit 0 and the count of comment lines into the bits above:
// shape 5 adds one caption line and two callout lines.
QSize EntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const Fonts& f = fonts();
    if (index.data(EntriesModel::KindRole).toInt() == int(EntriesModel::Kind::header))
        return QSize(200, kHeaderTop + f.height[header] + kHeaderBottom + 6);
    const int shape = index.data(EntriesModel::ShapeRole).toInt();
    int h = f.height[title];
    if (shape & 1) h += kLineGap + f.height[caption];
    if (const int lines = shape >> 1) h += kLineGap + 2 + lines * f.height[callout];
    // Never shorter than the button, then padded.
    return QSize(200, std::max(h, buttonSide) + 2 * kRowPad + 4);
}

void EntryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // Paths below change the pen, brush, font and render hints; restoring keeps them from leaking
    // into the view's other painting.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (index.data(EntriesModel::KindRole).toInt() == int(EntriesModel::Kind::header))
        paintHeader(p, option, index);
    else
        paintEntry(p, option, index);
    p->restore();
}

void EntryDelegate::paintHeader(QPainter* p, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const QWidget* w = option.widget;
    // The window's background hides the rows that scroll under the header.
    p->fillRect(option.rect, w ? w->palette().color(QPalette::Base) : QColor(Qt::white));
    const QRect r = option.rect.adjusted(inset + 8, kHeaderTop + 6, -inset, -kHeaderBottom);
    const QString total = index.data(EntriesModel::DayTotalRole).toString();
    // The total is measured unelided first so the title gets the rest, 8 px short of it; the 36 px
    // right margin matches totalRect.
    const int totalWidth = int(std::ceil(shaped(total, header, -1).size().width()));
    const QRect totalRect(r.right() - 36 - totalWidth + 1, r.top(), totalWidth, r.height());
    const QRect titleRect(r.left(), r.top(), totalRect.left() - r.left() - 8, r.height());
    p->setPen(Theme::color(Role::Primary, w));
    if (!outsideClip(p, titleRect))
        drawText(p, titleRect, Qt::AlignLeft, index.data(EntriesModel::DayTitleRole).toString(),
                 header, true);
    p->setPen(Theme::color(Role::Secondary, w));
    drawText(p, totalRect, Qt::AlignRight, total, header, false);
}

void EntryDelegate::paintEntry(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const QWidget* w = option.widget;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
    const bool running = index.data(EntriesModel::RunningRole).toBool();
    // The card reaches 8 px past the text inset on each side and stays 1 px inside the row
    // vertically, so neighbouring fills don't touch.
    const QRect card = option.rect.adjusted(inset - 8, 1, -(inset - 8), -1);
    if (selected) {
        p->setPen(Qt::NoPen);
        p->setBrush(Theme::color(Role::Accent, w));
        p->drawRoundedRect(card, 6, 6);
    } else if (hover) {
        p->setPen(Qt::NoPen);
        p->setBrush(Theme::color(Role::Primary, w, 0.04));
        p->drawRoundedRect(card, 6, 6);
    }
    const QColor primary = Theme::color(selected ? Role::SelectedPrimary : Role::Primary, w);
    const QColor secondary = Theme::color(selected ? Role::SelectedSecondary : Role::Secondary, w);

    const QRect inner = option.rect.adjusted(inset, kRowPad + 2, -inset, -kRowPad - 2);
    // Right to left: button, duration, range.
    const QRect button = buttonRect(option.rect);
    const QRect duration = durationRect(option.rect);
    p->setPen(selected ? primary : Theme::color(Role::Primary, w));
    drawText(p, duration, Qt::AlignRight, index.data(EntriesModel::DurationRole).toString(), title,
             false);
    // The button is drawn only on hover or while running: a red square while running, otherwise
    // play in the secondary colour, sized from the 11 px square icon and centred in the button.
    if ((hover || running) && !outsideClip(p, button)) {
        const double side = AppIcon::image(QStringLiteral("square"), 11).side();
        const QRectF target(QPointF(button.center()) - QPointF(side / 2, side / 2),
                            QSizeF(side, side));
        drawIcon(p, target, running ? QStringLiteral("square") : QStringLiteral("play"),
                 running ? Theme::system(SystemColor::Red) : secondary);
    }
    // What lies left of the duration is passed over when only the time is repainted.
    if (outsideClip(p, QRect(option.rect.left(), option.rect.top(),
                             duration.left() - option.rect.left(), option.rect.height())))
        return;
    const QString range = index.data(EntriesModel::RangeRole).toString();
    // The range is measured unelided and placed spacing left of the duration; the text column then
    // ends 12 px short of it.
    const int rangeWidth = int(std::ceil(shaped(range, title, -1).size().width()));
    const QRect rangeRect(duration.left() - spacing - rangeWidth, inner.top(), rangeWidth,
                          inner.height());
    p->setPen(secondary);
    drawText(p, rangeRect, Qt::AlignRight, range, title, false);

    // The text column.
    const Fonts& f = fonts();
    const int textRight = rangeRect.left() - 12;
    int y = inner.top();
    const int width = std::max(0, textRight - inner.left());
    // An untitled entry's title is drawn in the secondary colour.
    p->setPen(index.data(EntriesModel::UntitledRole).toBool() ? secondary : primary);
    drawWithEmoji(p, QRect(inner.left(), y, width, f.height[title]),
                  index.data(EntriesModel::EmojiRole).toString(),
                  index.data(EntriesModel::TitleRole).toString(), title);
    y += f.height[title];
    const QVariant project = index.data(EntriesModel::ProjectRole);
    // The row is tall enough for this line only when ShapeRole's bit 0 is set for it in sizeHint.
    if (project.isValid()) {
        y += kLineGap;
        const int h = f.height[caption];
        // On the accent fill of a selected row the dot keeps a light ring.
        p->setPen(selected ? QPen(primary, 1) : QPen(Qt::NoPen));
        p->setBrush(index.data(EntriesModel::ProjectColorRole).value<QColor>());
        // A 7 px dot centred in the caption line; the project text starts 12 px in, leaving 5 px
        // after the dot.
        p->drawEllipse(QRectF(inner.left(), y + (h - 7) / 2.0, 7, 7));
        p->setPen(secondary);
        drawWithEmoji(p, QRect(inner.left() + 12, y, width - 12, h),
                      index.data(EntriesModel::ProjectEmojiRole).toString(), project.toString(),
                      caption);
        y += h;
    }
    const QStringList comment = index.data(EntriesModel::CommentRole).toStringList();
    // Each line is elided to the column and drawn one callout height below the last; the count
    // must match ShapeRole's upper bits or lines fall outside the row.
    if (!comment.isEmpty()) {
        y += kLineGap + 2;
        const int h = f.height[callout];
        p->setPen(secondary);
        for (const QString& line : comment) {
            drawText(p, QRect(inner.left(), y, width, h), Qt::AlignLeft, line, callout, true);
            y += h;
        }
    }
}

// Returning true for a press, double click or release inside the button keeps the view from acting
// on it, and emitting only on release gives one signal per click.
bool EntryDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::MouseButtonDblClick)
        return false;
    // Header rows, other buttons and clicks outside the button fall through to the view's normal
    // handling.
    if (index.data(EntriesModel::KindRole).toInt() != int(EntriesModel::Kind::entry)) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (!buttonRect(option.rect).contains(mouse->position().toPoint())) return false;
    // The button's clicks do not select the row.
    if (event->type() == QEvent::MouseButtonRelease)
        emit buttonClicked(index.data(EntriesModel::IdRole).toUuid());
    return true;
}
