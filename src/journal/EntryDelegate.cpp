#include "journal/EntryDelegate.h"

#include "journal/EntriesModel.h"
#include "kit/AppIcon.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "platform/Text.h"
#include "store/Store.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kHeaderTop = 10;
constexpr int kHeaderBottom = 2;
constexpr int kRowPad = 5;
constexpr int kLineGap = 3;
constexpr int kCommentLines = 3;

QFont headerFont()
{
    return Theme::font(15, QFont::DemiBold);
}
QFont titleFont()
{
    return Theme::font(13);
}
QFont captionFont()
{
    return Theme::font(11);
}
QFont calloutFont()
{
    return Theme::font(12);
}

// The comment's lines as shown: at most three, each cut at the width.
QStringList commentLines(const QString& note)
{
    QStringList lines = tav::Text::splitLines(note);
    if (lines.size() > kCommentLines) lines = lines.mid(0, kCommentLines);
    return lines;
}

int lineHeight(const QFont& f)
{
    return QFontMetrics(f).height();
}

} // namespace

EntryDelegate::EntryDelegate(EntriesModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QRect EntryDelegate::buttonRect(const QRect& row)
{
    const QRect inner = row.adjusted(inset, 0, -inset, 0);
    return QRect(inner.right() - 8 - buttonSide + 1, inner.center().y() - buttonSide / 2,
                 buttonSide, buttonSide);
}

QString EntryDelegate::titleText(const Entry& entry)
{
    const QString title = entry.title.isEmpty() ? L("Без описания") : entry.title;
    return entry.emoji ? *entry.emoji + u' ' + title : title;
}

QString EntryDelegate::durationText(const Entry& entry, Moment now)
{
    if (entry.isRunning()) return Fmt::clock(entry.duration(now));
    return Fmt::short_(AppLanguage::shared(), entry.duration(*entry.end));
}

double EntryDelegate::dayTotal(const QList<Entry>& entries, Moment now)
{
    double sum = 0;
    for (const Entry& e : entries)
        sum += e.duration(e.end.value_or(now));
    return sum;
}

QSize EntryDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int row = index.row();
    if (m_model.kind(row) == EntriesModel::Kind::header)
        return QSize(200, kHeaderTop + lineHeight(headerFont()) + kHeaderBottom + 6);
    const Entry* e = m_model.entry(row);
    int h = lineHeight(titleFont());
    if (e->projectID && m_model.store().project(e->projectID))
        h += kLineGap + lineHeight(captionFont());
    if (!e->note.isEmpty())
        h += kLineGap + 2 + int(commentLines(e->note).size()) * lineHeight(calloutFont());
    return QSize(200, std::max(h, buttonSide) + 2 * kRowPad + 4);
}

void EntryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (m_model.kind(index.row()) == EntriesModel::Kind::header)
        paintHeader(p, option, index.row());
    else
        paintEntry(p, option, index.row());
    p->restore();
}

void EntryDelegate::paintHeader(QPainter* p, const QStyleOptionViewItem& option, int row) const
{
    const QWidget* w = option.widget;
    const DayGroup& group = m_model.group(row);
    const Moment now = m_model.store().now();
    // The window's background hides the rows that scroll under the header.
    p->fillRect(option.rect, w ? w->palette().color(QPalette::Base) : QColor(Qt::white));
    const QRect r = option.rect.adjusted(inset + 8, kHeaderTop + 6, -inset, -kHeaderBottom);
    p->setFont(headerFont());
    p->setPen(Theme::color(Role::Primary, w));
    const QString total = Fmt::short_(AppLanguage::shared(), dayTotal(group.entries, now));
    const int totalWidth = QFontMetrics(p->font()).horizontalAdvance(total);
    const QRect totalRect(r.right() - 36 - totalWidth + 1, r.top(), totalWidth, r.height());
    const QRect titleRect(r.left(), r.top(), totalRect.left() - r.left() - 8, r.height());
    p->drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(p->font()).elidedText(Fmt::dayTitle(AppLanguage::shared(), group.day(), now),
                                           Qt::ElideRight, titleRect.width()));
    p->setPen(Theme::color(Role::Secondary, w));
    p->drawText(totalRect, Qt::AlignRight | Qt::AlignVCenter, total);
}

void EntryDelegate::paintEntry(QPainter* p, const QStyleOptionViewItem& option, int row) const
{
    const QWidget* w = option.widget;
    const Entry& e = *m_model.entry(row);
    const Store& store = m_model.store();
    const bool selected = option.state & QStyle::State_Selected;
    const bool hover = option.state & QStyle::State_MouseOver;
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
    const QRect duration(button.left() - spacing - durationWidth, inner.top(), durationWidth,
                         inner.height());
    const QFont title = titleFont();
    const QFontMetrics tm(title);
    const QString range = Fmt::range(AppLanguage::shared(), e);
    const int rangeWidth = tm.horizontalAdvance(range);
    const QRect rangeRect(duration.left() - spacing - rangeWidth, inner.top(), rangeWidth,
                          inner.height());
    p->setFont(title);
    p->setPen(secondary);
    p->drawText(rangeRect, Qt::AlignRight | Qt::AlignVCenter, range);
    p->setPen(selected ? primary : Theme::color(Role::Primary, w));
    p->drawText(duration, Qt::AlignRight | Qt::AlignVCenter, durationText(e, store.now()));

    if (hover || e.isRunning()) {
        const bool running = e.isRunning();
        const AppIcon::Image& icon =
            AppIcon::image(running ? QStringLiteral("square") : QStringLiteral("play"), 11);
        const QColor tint = running ? Theme::system(SystemColor::Red) : secondary;
        const QRectF target(QPointF(button.center()) - QPointF(icon.side() / 2, icon.side() / 2),
                            icon.size());
        icon.paint(*p, target, tint);
    }

    // The text column.
    const int textRight = rangeRect.left() - 12;
    int y = inner.top();
    const int width = std::max(0, textRight - inner.left());
    p->setFont(title);
    p->setPen(e.title.isEmpty() ? secondary : primary);
    p->drawText(QRect(inner.left(), y, width, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                tm.elidedText(titleText(e), Qt::ElideRight, width));
    y += tm.height();
    if (e.projectID) {
        if (const std::optional<Project> project = store.project(e.projectID)) {
            y += kLineGap;
            const QFont caption = captionFont();
            const QFontMetrics cm(caption);
            // On the accent fill of a selected row the dot keeps a light ring.
            p->setPen(selected ? QPen(primary, 1) : QPen(Qt::NoPen));
            p->setBrush(ProjectColorGui::color(project->color));
            p->drawEllipse(QRectF(inner.left(), y + (cm.height() - 7) / 2.0, 7, 7));
            p->setFont(caption);
            p->setPen(secondary);
            const QString name =
                project->emoji ? *project->emoji + u' ' + project->name : project->name;
            p->drawText(QRect(inner.left() + 12, y, width - 12, cm.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        cm.elidedText(name, Qt::ElideRight, width - 12));
            y += cm.height();
        }
    }
    if (!e.note.isEmpty()) {
        y += kLineGap + 2;
        const QFont callout = calloutFont();
        const QFontMetrics fm(callout);
        p->setFont(callout);
        p->setPen(secondary);
        for (const QString& line : commentLines(e.note)) {
            p->drawText(QRect(inner.left(), y, width, fm.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(line, Qt::ElideRight, width));
            y += fm.height();
        }
    }
}

bool EntryDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::MouseButtonDblClick)
        return false;
    const Entry* e = m_model.entry(index.row());
    if (!e) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (!buttonRect(option.rect).contains(mouse->position().toPoint())) return false;
    // The button's clicks do not select the row.
    if (event->type() == QEvent::MouseButtonRelease && onButton) {
        const Entry copy = *e;
        onButton(copy);
    }
    return true;
}
