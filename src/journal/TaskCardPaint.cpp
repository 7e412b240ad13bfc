#include "journal/TaskCardPaint.h"

#include "journal/TaskViews.h"
#include "kit/AppIcon.h"
#include "kit/EmojiPaint.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "model/Priority.h"
#include "platform/Language.h"
#include "store/DueDate.h"
#include "store/Store.h"
#include "tasks/DueLabel.h"
#include "tasks/TaskEmoji.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

// The card's insets, the room its title leaves for the hover buttons, the gap above the chips.
constexpr int sideInset = 10;
constexpr int topInset = 9;
constexpr int hoverRoom = 48;
constexpr int chipsGap = 7;
constexpr int chipHeight = 18;
constexpr int chipSpacing = 5;
// The room on each side of a chip's text.
constexpr int chipPadding = 6;
// The hover buttons: 24 x 22 each, in a frame 5 from the top and trailing edges.
constexpr QSize buttonSize(24, 22);
constexpr int groupInset = 5;

// ---- The title: up to three lines, wrapped at words (anywhere in a word too long for a line),
// its emoji in colour, laid out and drawn as rich text, as a word-wrapped label shows it.

QFont titleFont(bool done)
{
    QFont f = Theme::font(13, QFont::Medium);
    f.setStrikeOut(done);
    return f;
}

std::unique_ptr<QTextDocument> titleDocument(const QString& text, int width, bool done)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(titleFont(done));
    QTextOption option = doc->defaultTextOption();
    option.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    doc->setHtml(EmojiPaint::html(text));
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setMargin(0);
    doc->rootFrame()->setFrameFormat(frame);
    doc->setTextWidth(width);
    return doc;
}

// The titles laid out lately: a column repaints the same few cards as it scrolls.
QTextDocument& cachedTitle(const QString& text, int width, bool done)
{
    static QHash<QString, std::shared_ptr<QTextDocument>> cache;
    const QString key = text + QChar(0x1F) + QString::number(width) + (done ? u'x' : u'o');
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() >= 256) cache.clear();
        found = cache.insert(key, std::shared_ptr<QTextDocument>(titleDocument(text, width, done)));
    }
    return **found;
}

// The measures every card shares, taken again when the application's font changes.
struct Measures {
    QFont base;
    QFont title;
    QFontMetricsF metrics{QFont()}; // the title's
    int oneLine = 0;                // a line of the title
    int most = 0;                   // three lines of the title: a longer one is cut
    int due = 0;                    // the due caption's line
};

const Measures& measures()
{
    static Measures m;
    const QFont base = QApplication::font();
    if (m.oneLine > 0 && m.base == base) return m;
    m.base = base;
    m.title = titleFont(false);
    m.metrics = QFontMetricsF(m.title);
    m.most = QFontMetrics(m.title).lineSpacing() * 3;
    m.oneLine = int(std::ceil(titleDocument(QStringLiteral("Ag"), 1000, false)->size().height()));
    m.due = QFontMetrics(Theme::font(11)).height();
    return m;
}

// A line of text in the title's own font that fits the width: one line, as high as any such.
// Short texts fit by the widest character alone, without being shaped.
// A character's advance in the title's font, or -1 when the font lacks it; asked of the font once.
qreal advance(const Measures& m, QChar c)
{
    static QHash<char16_t, qreal> known;
    static QFont of;
    if (of != m.title) {
        known.clear();
        of = m.title;
    }
    auto found = known.constFind(c.unicode());
    if (found == known.constEnd())
        found =
            known.insert(c.unicode(), m.metrics.inFont(c) ? m.metrics.horizontalAdvance(c) : -1);
    return *found;
}

bool fitsOneLine(const Measures& m, const QString& text, int width)
{
    qreal sum = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c == u'\n' || c == u'\t') return false;
        const qreal a = advance(m, c);
        if (a < 0) return false;
        sum += a;
    }
    // The characters' own advances, with room for what kerning could add to them.
    if (sum + 2 <= width - 1) return true;
    if (sum > 1.2 * width) return false;
    return m.metrics.horizontalAdvance(text) <= width - 1;
}

// The title laid out line by line as its document lays it out, its emoji in the colour font,
// without the document: measuring thousands of titles so costs a tenth. Up to four lines: the
// fourth is cut anyway.
int laidOutHeight(const Measures& m, const QString& text, int width)
{
    QTextLayout layout(text, m.title);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> emoji;
    for (const EmojiPaint::Range& r : EmojiPaint::emojiRanges(text)) {
        QTextLayout::FormatRange range;
        range.start = r.start;
        range.length = r.length;
        range.format.setFontFamilies({EmojiPaint::emojiFamily()});
        emoji << range;
    }
    layout.setFormats(emoji);
    layout.beginLayout();
    qreal height = 0;
    for (int lines = 0; lines < 4; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

int titleHeight(const QString& text, int width)
{
    const Measures& m = measures();
    if (fitsOneLine(m, text, width)) return std::min(m.oneLine, m.most);
    // Titles measured lately: a change in the store measures a column's cards again.
    static QHash<QString, int> known;
    const QString key = QString::number(width) + QChar(0x1F) + text;
    const auto found = known.constFind(key);
    if (found != known.constEnd()) return *found;
    // Line feeds start blocks of their own in the document.
    const int height =
        text.contains(u'\n')
            ? std::min(int(std::ceil(cachedTitle(text, width, false).size().height())), m.most)
            : std::min(laidOutHeight(m, text, width), m.most);
    if (known.size() >= 20000) known.clear();
    known.insert(key, height);
    return height;
}

void drawTitle(QPainter& p, const QString& text, const QRect& rect, bool done, const QColor& color,
               const QPalette& palette)
{
    p.save();
    // A label's painter: text antialiasing only, which the strike-out line follows too.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(rect.topLeft());
    p.setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.palette.setColor(QPalette::Text, color);
    cachedTitle(text, rect.width(), done).documentLayout()->draw(&p, context);
    p.restore();
}

QFont chipFont()
{
    return Theme::font(11, QFont::Medium);
}

QFont dueFont()
{
    return Theme::font(11);
}

QColor priorityTint(int priority)
{
    if (priority == 3) return Theme::system(SystemColor::Red);
    if (priority == 2) return Theme::system(SystemColor::Orange);
    return Theme::system(SystemColor::Yellow);
}

bool hasChips(const TaskCardLook& look)
{
    return look.running || look.project || look.priority > 0;
}

// The chips row's height: a chip's, or the due caption's alone; 0 without either.
int chipsHeight(const TaskCardLook& look)
{
    if (hasChips(look)) return std::max(chipHeight, measures().due);
    return look.due ? measures().due : 0;
}

int titleRoom(const TaskCardLook& look, int width)
{
    return std::max(0, width - 2 * sideInset - (look.hover ? hoverRoom : 0));
}

struct ChipPaint {
    QString text;
    QColor tint;
};

QList<ChipPaint> chipsOf(const TaskCardLook& look, const QWidget* scheme)
{
    QList<ChipPaint> out;
    const QStringList texts = look.chipTexts();
    int i = 0;
    if (look.running) out.append({texts[i++], Theme::color(Role::Accent, scheme)});
    if (look.project) out.append({texts[i++], ProjectColorGui::color(look.project->color)});
    if (look.priority > 0) out.append({texts[i++], priorityTint(look.priority)});
    return out;
}

// Where items of fixed widths, `spacing` apart, sit in `space`: at their widths while they fit,
// else cut from the widest down to one level (a pixel above it for the first few, so that the row
// is filled), never past the row's end.
QList<std::pair<int, int>> rowPlaces(const QList<int>& widths, int space, int spacing)
{
    const int n = int(widths.size());
    QList<int> sizes = widths;
    const int sumSpacing = spacing * std::max(0, n - 1);
    const int least = std::accumulate(widths.cbegin(), widths.cend(), 0);
    if (n > 0 && space < least + sumSpacing) {
        const int left = std::max(0, space - sumSpacing);
        const auto upTo = [&widths](int level) {
            int sum = 0;
            for (const int w : widths)
                sum += std::min(w, level);
            return sum;
        };
        // The highest level the cut items can keep.
        int level = 0;
        int high = *std::max_element(widths.cbegin(), widths.cend());
        while (level < high) {
            const int mid = (level + high + 1) / 2;
            if (upTo(mid) <= left)
                level = mid;
            else
                high = mid - 1;
        }
        int spare = left - upTo(level);
        for (int i = 0; i < n; ++i) {
            sizes[i] = std::min(widths[i], level);
            if (widths[i] > level && spare > 0) {
                ++sizes[i];
                --spare;
            }
        }
    }
    QList<std::pair<int, int>> out;
    int x = 0;
    for (int i = 0; i < n; ++i) {
        out.append({x, sizes[i]});
        x += sizes[i] + spacing;
    }
    return out;
}

// The chips and the due caption of a card's row: each chip at its whole width while the row holds
// every item so, else each cut to its share, its text ended with "…".
struct RowPaint {
    QList<TaskCardPaint::ChipPlace> chips;
    QRect due; // empty without a due caption
};

RowPaint rowPaint(const TaskCardLook& look, const QRect& row)
{
    const QFontMetricsF metrics(chipFont());
    const QStringList texts = look.chipTexts();
    const QString due = look.dueText();
    // Whole pixels that hold the text as it is drawn, fractions of a pixel included.
    QList<int> widths;
    for (const QString& text : texts)
        widths << int(std::ceil(metrics.horizontalAdvance(text))) + 2 * chipPadding;
    if (!due.isEmpty()) widths << int(std::ceil(QFontMetricsF(dueFont()).horizontalAdvance(due)));
    const QList<std::pair<int, int>> at = rowPlaces(widths, row.width(), chipSpacing);
    RowPaint out;
    for (int i = 0; i < texts.size(); ++i) {
        const QRect r(row.left() + at[i].first, row.top() + (row.height() - chipHeight) / 2,
                      at[i].second, chipHeight);
        // A chip squeezed by a narrow card cuts its text rather than writing over its neighbour.
        const QString text =
            at[i].second >= widths[i]
                ? texts[i]
                : metrics.elidedText(texts[i], Qt::ElideRight, r.width() - 2 * chipPadding);
        out.chips.append({r, text});
    }
    if (!due.isEmpty())
        out.due = QRect(row.left() + at.last().first, row.top(), at.last().second, row.height());
    return out;
}

void paintChips(QPainter& p, const TaskCardLook& look, const QRect& row, const QWidget* scheme)
{
    const QFont font = chipFont();
    const QList<ChipPaint> chips = chipsOf(look, scheme);
    const RowPaint places = rowPaint(look, row);
    p.save();
    p.setClipRect(row, Qt::IntersectClip);
    for (int i = 0; i < chips.size(); ++i) {
        const QRect& r = places.chips[i].rect;
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = chips[i].tint;
        fill.setAlphaF(fill.alphaF() * 0.2);
        p.fillPath(roundedPath(QRectF(r), 4), fill);
        p.setFont(font);
        p.setPen(Theme::color(Role::Primary, scheme));
        p.drawText(QRectF(r).adjusted(chipPadding, 0, -chipPadding, 0),
                   Qt::AlignCenter | Qt::TextSingleLine, places.chips[i].text);
    }
    if (const QString due = look.dueText(); !due.isEmpty()) {
        // The due caption as a label draws it: left and centred in the row, cut at its room, no
        // antialiasing.
        const QRect& r = places.due;
        p.setClipRect(r, Qt::IntersectClip);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(dueFont());
        p.setPen(dueColor(*look.due, look.dueMinutes, look.now, scheme));
        p.drawText(
            QRect(r.left(), r.top(), std::max(r.width(), row.right() + 1 - r.left()), r.height()),
            Qt::AlignLeft | Qt::AlignVCenter, due);
    }
    p.restore();
}

// The card's body as it is drawn over whatever lies below: a faint shadow one point lower,
// only where it shows past the card (the card itself is translucent), the card and its edge.
void drawBody(QPainter& p, QSizeF size, const QColor& shadow, const QColor& fill, const QPen& edge,
              bool running)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -1.5);
    const QPainterPath path = roundedPath(r, 8);
    // Cards of a column share a few sizes: each shadow is cut once.
    static QHash<QPair<double, double>, QPainterPath> shadows;
    const QPair<double, double> key(r.width(), r.height());
    auto cut = shadows.constFind(key);
    if (cut == shadows.constEnd()) {
        if (shadows.size() >= 64) shadows.clear();
        cut = shadows.insert(key, roundedPath(r.translated(0, 1), 8).subtracted(path));
    }
    p.fillPath(*cut, shadow);
    p.fillPath(path, fill);
    p.setPen(edge);
    p.drawPath(running ? roundedPath(r.adjusted(0.75, 0.75, -0.75, -0.75), 7.25) : path);
}

// A body drawn once and copied after that, for a painter that puts it on whole pixels.
struct Body {
    QSize size;
    qreal ratio;
    QRgb shadow, fill, edge;
    bool running;
    bool operator==(const Body&) const = default;
};

void paintBody(QPainter& p, const TaskCardLook& look, const QRect& card, const QWidget* scheme)
{
    const QColor shadow = Theme::color(Role::Shadow, scheme, 0.12);
    const QColor fill = Theme::color(Role::Primary, scheme, look.hover ? 0.12 : 0.07);
    const QPen edge = look.running
                          ? QPen(Theme::color(Role::Accent, scheme), 1.5)
                          : QPen(Theme::color(Role::Primary, scheme, look.hover ? 0.16 : 0.09), 1);
    // A column shows cards of a few sizes and looks: each body is drawn once into a picture and
    // copied from it after that. Drawn anew, its antialiased edges cost far more than the copy
    // (the raster engine hands the spans of every fill that size to other threads and waits).
    // The copy is taken where the painter puts the card on whole pixels of its device.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform& at = p.deviceTransform();
    const auto whole = [](qreal v) { return v == std::floor(v); };
    if (at.type() > QTransform::TxScale || at.m11() != ratio || at.m22() != ratio ||
        !whole(ratio) || !whole(at.dx()) || !whole(at.dy())) {
        p.save();
        p.translate(card.topLeft());
        drawBody(p, card.size(), shadow, fill, edge, look.running);
        p.restore();
        return;
    }
    static QList<std::pair<Body, QImage>> bodies;
    const Body key{.size = card.size(),
                   .ratio = ratio,
                   .shadow = shadow.rgba(),
                   .fill = fill.rgba(),
                   .edge = edge.color().rgba(),
                   .running = look.running};
    auto found = std::find_if(bodies.begin(), bodies.end(),
                              [&](const auto& body) { return body.first == key; });
    if (found == bodies.end()) {
        if (bodies.size() >= 64) bodies.removeFirst();
        QImage body(card.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        body.setDevicePixelRatio(ratio);
        body.fill(Qt::transparent);
        QPainter draw(&body);
        drawBody(draw, card.size(), shadow, fill, edge, look.running);
        draw.end();
        bodies.append({key, body});
        found = bodies.end() - 1;
    }
    p.drawImage(card.topLeft(), found->second);
}

void paintButtons(QPainter& p, const TaskCardLook& look, const QRect& card, const QWidget* scheme)
{
    const QStringList icons = look.buttons();
    if (icons.isEmpty()) return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRect first = TaskCardPaint::buttonRect(look, card.size(), 0).translated(card.topLeft());
    const QRectF frame =
        QRectF(first.left(), first.top(), buttonSize.width() * icons.size(), buttonSize.height())
            .adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = roundedPath(frame, 6);
    p.fillPath(path, scheme->palette().color(QPalette::Window));
    p.setPen(QPen(Theme::color(Role::Primary, scheme, 0.12), 1));
    p.drawPath(path);
    for (int i = 0; i < icons.size(); ++i) {
        const double size = icons[i] == QStringLiteral("check")  ? 13
                            : icons[i] == QStringLiteral("undo") ? 12
                                                                 : 11;
        TaskViews::IconButton::paintIcon(
            p, QRectF(TaskCardPaint::buttonRect(look, card.size(), i).translated(card.topLeft())),
            icons[i], size, i == look.hoveredButton, scheme);
    }
}

} // namespace

// ---- TaskCardLook

QStringList TaskCardLook::chipTexts() const
{
    QStringList out;
    if (running) out << L("Идёт");
    if (project) out << project->name;
    if (priority > 0) out << L(Priority::titles().value(priority));
    return out;
}

QString TaskCardLook::dueText() const
{
    return due && language ? DueDate::text(*language, *due, dueMinutes, now) : QString();
}

QStringList TaskCardLook::buttons() const
{
    if (!hover) return {};
    if (done) return {QStringLiteral("undo")};
    return {running ? QStringLiteral("square") : QStringLiteral("play"), QStringLiteral("check")};
}

// ---- TaskCardContext

TaskCardContext::TaskCardContext(const Store& store, TaskLayout layout, bool dueOn, bool manyCards)
    : m_layout(layout)
    , m_dueOn(dueOn)
    , m_store(&store)
    , m_indexed(manyCards)
    , m_now(store.now())
    , m_language(&store.language())
{
    if (const std::optional<Entry> running = store.running()) {
        m_runningTitle = running->title;
        m_runningProject = running->projectID;
    }
    if (layout != TaskLayout::project && manyCards)
        for (const Project& p : store.projects())
            m_projects.insert(p.id, p);
}

TaskCardLook TaskCardContext::look(const TodoTask& task, bool checking, bool hover) const
{
    TaskCardLook look;
    look.title = EmojiText::text(task.emoji, task.title);
    look.done = task.done || checking;
    look.hover = hover;
    look.running =
        m_runningTitle && *m_runningTitle == task.title && m_runningProject == task.projectID;
    if (m_layout != TaskLayout::project && task.projectID) {
        if (!m_indexed) {
            look.project = m_store->project(task.projectID);
        } else {
            const auto found = m_projects.constFind(*task.projectID);
            if (found != m_projects.constEnd()) look.project = *found;
        }
    }
    look.priority = m_layout == TaskLayout::priority ? 0 : task.priority;
    if (m_layout != TaskLayout::due && m_dueOn && !task.done) {
        look.due = task.due;
        look.dueMinutes = task.dueMinutes;
    }
    look.now = m_now;
    look.language = m_language;
    return look;
}

// ---- TaskCardPaint

int TaskCardPaint::titleHeight(const QString& title, int width)
{
    return ::titleHeight(title, width);
}

int TaskCardPaint::titleDocumentHeight(const QString& title, int width)
{
    return std::min(int(std::ceil(titleDocument(title, width, false)->size().height())),
                    measures().most);
}

int TaskCardPaint::height(const TaskCardLook& look, int width)
{
    const int chips = chipsHeight(look);
    return topInset + titleHeight(look.title, titleRoom(look, width)) +
           (chips > 0 ? chipsGap + chips : 0) + topInset;
}

QRect TaskCardPaint::buttonRect(const TaskCardLook& look, QSize size, int index)
{
    const int n = int(look.buttons().size());
    const int left = size.width() - buttonSize.width() * n - groupInset;
    return QRect(QPoint(left + buttonSize.width() * index, groupInset), buttonSize);
}

int TaskCardPaint::chipsRowWidth(int width)
{
    return width - 2 * sideInset;
}

QList<TaskCardPaint::ChipPlace> TaskCardPaint::chips(const TaskCardLook& look, int width)
{
    return rowPaint(look, QRect(0, 0, chipsRowWidth(width), chipsHeight(look))).chips;
}

void TaskCardPaint::paint(QPainter& p, const TaskCardLook& look, const QRect& rect,
                          const QWidget* scheme)
{
    p.save();
    paintBody(p, look, rect, scheme);
    const int room = titleRoom(look, rect.width());
    const QRect title(rect.left() + sideInset, rect.top() + topInset, room,
                      titleHeight(look.title, room));
    drawTitle(p, look.title, title, look.done,
              Theme::color(look.done ? Role::Secondary : Role::Primary, scheme), scheme->palette());
    const int chips = chipsHeight(look);
    if (chips > 0)
        paintChips(p, look,
                   QRect(rect.left() + sideInset, title.bottom() + 1 + chipsGap,
                         chipsRowWidth(rect.width()), chips),
                   scheme);
    paintButtons(p, look, rect, scheme);
    p.restore();
}
