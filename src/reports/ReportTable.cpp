/*
 * Turns the period's project totals into rows of ready-made texts in setData(), then lays them out
 * and paints them inside one widget. Layout is recomputed on demand by lines() and contentHeight()
 * from a per-key openness between 0 and 1. Springs move that openness in toggle(), while settle()
 * and setOpen() pin it to 0 or 1. Each change calls relayout(), which fixes the height to the
 * content and repaints. Paint draws the header, the visible lines and the dividers; the mouse
 * handlers use lineAt() to find the project line to toggle.
 */
#include "reports/ReportTable.h"

#include "kit/AppIcon.h"
#include "kit/Motion.h"
#include "kit/ProjectColors.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "reports/ReportStyle.h"
#include "reports/core/ReportNumbers.h"
#include "store/Store.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Space between the header text and its divider; headerHeight() adds one more pixel for the
// divider itself.
constexpr double kHeaderGap = 8;
// Padding above and below the text of a project line.
constexpr double kProjectPad = 10;
// Padding above and below the text of a task line.
constexpr double kTaskPad = 5;
// Extra room below an open project's last task, scaled by openness like the tasks themselves.
constexpr double kTasksBottom = 8;
// Gap kept between a name and the share column, on top of the spacing on each side of it.
constexpr double kMinGap = 8;

} // namespace

ReportTable::ReportTable(const Store& store, const Defaults& settings, const AppLanguage& language,
                         QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_settings(settings)
    , m_language(language)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ReportTable::moneyText(const std::optional<Project>& project, double seconds) const
{
    const ReportMoney money = ReportNumbers::money(project, seconds);
    switch (money.kind) {
    case ReportMoney::Kind::fixed:
        return L("фикс");
    case ReportMoney::Kind::amount:
        return Fmt::money(m_language, Fmt::currency(m_settings), money.amount);
    case ReportMoney::Kind::none:
        break;
    }
    return QStringLiteral("\u2014");
}

void ReportTable::setData(const QList<ProjectTotal>& totals, double sum, bool showMoney)
{
    m_sum = sum;
    m_showMoney = showMoney;
    m_rows.clear();
    m_rows.reserve(totals.size());
    // The texts are made once per change of the numbers, not on every paint.
    for (const ProjectTotal& t : totals) {
        Row r;
        r.total = t;
        r.key = t.id();
        const std::optional<Project> project = m_store.project(t.projectID);
        r.name = m_store.name(t.projectID);
        // A project missing from the store gets the system gray dot.
        r.dot = project ? ProjectColorGui::color(project->color) : Theme::system(SystemColor::Gray);
        // Shares, task shares included, are taken against the whole period's sum. In a 7200 s
        // period, a 1800 s task of a 3600 s project is measured against 7200 s, not against 3600
        // s.
        r.share = Fmt::percent(ReportNumbers::share(t.seconds, sum));
        r.time = Fmt::short_(m_language, t.seconds);
        // Money texts are built only when shown. Otherwise taskMoney stays empty, and lines()
        // reads it with value(), which yields empty strings.
        if (showMoney) r.money = moneyText(project, t.seconds);
        for (const TaskTotal& task : t.tasks) {
            r.taskCells.append({Fmt::percent(ReportNumbers::share(task.seconds, sum)),
                                Fmt::short_(m_language, task.seconds)});
            if (showMoney) r.taskMoney.append(moneyText(project, task.seconds));
        }
        m_rows.append(std::move(r));
    }
    relayout();
}

void ReportTable::setOpen(const QSet<QString>& open)
{
    // Stops the running springs first so that none keeps writing into the map after it is rebuilt.
    // Every listed key is then fully open, and any other key reads as 0 because it is absent.
    settle();
    m_open = open;
    m_openness.clear();
    for (const QString& key : open)
        m_openness.insert(key, 1);
    relayout();
}

void ReportTable::toggle(const QString& key)
{
    // A toggle starts from the present openness, not from 0 or 1. Example: a line at 0.4 while
    // opening is clicked again; from is 0.4, to is 0, and the new spring carries it from 0.4 down
    // to 0.
    const bool opening = !m_open.contains(key);
    if (opening)
        m_open.insert(key);
    else
        m_open.remove(key);
    const double from = openness(key);
    const double to = opening ? 1 : 0;
    // Each key has at most one spring: the previous one is taken out before a new one starts
    // writing the same key.
    if (SpringAnimation* old = m_springs.take(key)) old->deleteLater();
    // With still motion, the line jumps to its end and openChanged() is still emitted below.
    if (ReportStyle::still()) {
        m_openness.insert(key, to);
        relayout();
    } else {
        auto* spring = new SpringAnimation(0.5, 0.85, this);
        m_springs.insert(key, spring);
        connect(spring, &SpringAnimation::progress, this, [this, key, from, to](double p) {
            m_openness.insert(key, from + (to - from) * p);
            relayout();
        });
        // The entry is removed only if it still holds this spring, because a later toggle may
        // already have put a newer one under the key.
        connect(spring, &SpringAnimation::finished, this, [this, key, spring] {
            if (m_springs.value(key) == spring) m_springs.remove(key);
            spring->deleteLater();
        });
        spring->start();
    }
    emit openChanged(m_open);
}

void ReportTable::settle()
{
    // Each animating key jumps to the end its open state points to, 1 if open and 0 if closed,
    // before all springs are stopped and dropped.
    for (auto it = m_springs.begin(); it != m_springs.end(); ++it) {
        it.value()->stop();
        it.value()->deleteLater();
        m_openness.insert(it.key(), m_open.contains(it.key()) ? 1 : 0);
    }
    m_springs.clear();
    relayout();
}

double ReportTable::openness(const QString& key) const
{
    // A key never opened reads as 0, so it is closed.
    return m_openness.value(key, 0);
}

double ReportTable::headerHeight() const
{
    // The caption's line height, the gap, and one pixel for the divider drawn at the bottom.
    return QFontMetricsF(ReportStyle::caption()).height() + kHeaderGap + 1;
}

double ReportTable::projectHeight() const
{
    // The text height is taken as at least 11, the side of the chevron, so the chevron always fits
    // inside the padding.
    return std::max(QFontMetricsF(ReportStyle::body(QFont::Medium)).height(), 11.0) +
           2 * kProjectPad;
}

double ReportTable::taskHeight() const
{
    return QFontMetricsF(ReportStyle::callout()).height() + 2 * kTaskPad;
}

QList<ReportTable::Line> ReportTable::lines() const
{
    // Walks the rows top to bottom with the same height sums as contentHeight() and the divider
    // loop in paintEvent(). The three must add heights identically, or hit-testing, widget height
    // and painting will disagree.
    QList<Line> out;
    double y = headerHeight();
    const double w = width();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        // Clamped to 0..1, so a value outside that range in the map can neither stretch the block
        // nor invert it.
        const double open = std::clamp(openness(r.key), 0.0, 1.0);
        out.append(Line{r.key, false, r.name, r.dot, r.share, r.time, r.money,
                        QRectF(0, y, w, projectHeight()), open});
        y += projectHeight();
        if (open > 0) {
            // The task block grows in proportion to openness. Example: 3 tasks of 24 px plus the 8
            // px bottom make 80 px, so at openness 0.5 the block takes 40 px. Tasks at 0 and 24
            // are listed, and the one at 48 stops the loop.
            const double block = r.total.tasks.size() * taskHeight() + kTasksBottom;
            for (qsizetype k = 0; k < r.total.tasks.size(); ++k) {
                const double top = y + k * taskHeight();
                if (top - y >= block * open) break;
                out.append(Line{r.key,
                                true,
                                r.total.tasks[k].title,
                                {},
                                r.taskCells[k].first,
                                r.taskCells[k].second,
                                m_showMoney ? r.taskMoney.value(k) : QString(),
                                QRectF(taskIndent, top, w - taskIndent, taskHeight()),
                                open});
            }
            y += block * open;
        }
        // One pixel per divider, and none after the last project.
        if (i + 1 < m_rows.size()) y += 1;
    }
    return out;
}

int ReportTable::contentHeight() const
{
    // The same sum as lines() without building any lines, rounded up so the fixed height never
    // cuts off the last partial pixel row.
    double y = headerHeight();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        y += projectHeight();
        const double open = std::clamp(openness(m_rows[i].key), 0.0, 1.0);
        if (open > 0) y += (m_rows[i].total.tasks.size() * taskHeight() + kTasksBottom) * open;
        if (i + 1 < m_rows.size()) y += 1;
    }
    return int(std::ceil(y));
}

void ReportTable::relayout()
{
    // The height is fixed to the content, so any scroll area around the table follows each step of
    // an opening.
    setFixedHeight(contentHeight());
    updateGeometry();
    update();
}

QSize ReportTable::sizeHint() const
{
    // The width is only a preference; minimumSizeHint() lets the table shrink to 260.
    return QSize(480, contentHeight());
}

QStringList ReportTable::headers() const
{
    QStringList h{L("Проект"), L("Доля"), L("Время")};
    if (m_showMoney) h.append(L("Сумма"));
    return h;
}

std::optional<QString> ReportTable::lineAt(const QPointF& p) const
{
    // Only project lines are hit, so clicks on task lines do nothing.
    for (const Line& line : lines())
        if (!line.isTask && line.rect.contains(p)) return line.key;
    return std::nullopt;
}

void ReportTable::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    // The number cells from the trailing edge: money, time, share.
    const double moneyLeft = w - (m_showMoney ? moneyWidth : 0);
    const double timeLeft = moneyLeft - (m_showMoney ? spacing : 0) - timeWidth;
    const double shareLeft = timeLeft - spacing - shareWidth;
    const auto numbers = [&](const QRectF& row, const Line& line) {
        // Share is drawn with whatever pen the caller set. Time then switches to primary for
        // projects and secondary for tasks.
        p.drawText(QRectF(shareLeft, row.top(), shareWidth, row.height()),
                   Qt::AlignRight | Qt::AlignVCenter, line.share);
        p.setPen(line.isTask ? Theme::color(Role::Secondary, this)
                             : Theme::color(Role::Primary, this));
        p.drawText(QRectF(timeLeft, row.top(), timeWidth, row.height()),
                   Qt::AlignRight | Qt::AlignVCenter, line.time);
        if (m_showMoney) {
            p.setPen(Theme::color(Role::Secondary, this));
            p.drawText(QRectF(moneyLeft, row.top(), moneyWidth, row.height()),
                       Qt::AlignRight | Qt::AlignVCenter, line.money);
        }
    };

    // The header.
    const QFont caption = ReportStyle::caption();
    const QFontMetricsF cm(caption);
    p.setFont(caption);
    p.setPen(Theme::color(Role::Secondary, this));
    const QStringList head = headers();
    const QRectF headRow(0, 0, w, cm.height());
    p.drawText(QRectF(0, 0, shareLeft - spacing, cm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               head[0]);
    p.drawText(QRectF(shareLeft, 0, shareWidth, cm.height()), Qt::AlignRight | Qt::AlignVCenter,
               head[1]);
    p.drawText(QRectF(timeLeft, 0, timeWidth, cm.height()), Qt::AlignRight | Qt::AlignVCenter,
               head[2]);
    if (m_showMoney)
        p.drawText(QRectF(moneyLeft, 0, moneyWidth, cm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   head[3]);
    const QColor divider = Theme::color(Role::Primary, this, 0.1);
    p.fillRect(QRectF(0, headerHeight() - 1, w, 1), divider);

    const QFont name = ReportStyle::body(QFont::Medium);
    const QFont plain = ReportStyle::body();
    const QFont callout = ReportStyle::callout();
    const QList<Line> all = lines();
    // The exposed rect is widened by 2 px each way so that lines touching its edge are still
    // drawn. Lines come in top-to-bottom order, so the first one wholly below the rect ends the
    // loop.
    const QRectF exposed = QRectF(e->rect()).adjusted(0, -2, 0, 2);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Line& line = all[i];
        if (!line.rect.intersects(exposed)) {
            if (line.rect.top() > exposed.bottom()) break;
            continue;
        }
        const QRectF& r = line.rect;
        if (line.isTask) {
            p.setFont(callout);
            p.setPen(Theme::color(Role::Secondary, this));
            // The name column ends before the share column, leaving spacing, kMinGap and spacing
            // again. On a narrow widget the room can go negative, hence the max with 0.
            const double room = shareLeft - spacing - kMinGap - spacing - r.left();
            p.drawText(QRectF(r.left(), r.top(), std::max(0.0, room), r.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(callout).elidedText(line.name, Qt::ElideRight, room));
            numbers(r, line);
            continue;
        }
        // The chevron, turned a quarter as the line opens.
        const AppIcon::Image& chevron = AppIcon::image(QStringLiteral("chevron-right"), 11);
        p.save();
        // The chevron turns about its centre at x 5: at openness 0 it points right, and at 1 it
        // has turned 90 degrees.
        p.translate(5, r.center().y());
        p.rotate(90 * line.openness);
        chevron.paint(
            p, QRectF(-chevron.side() / 2, -chevron.side() / 2, chevron.side(), chevron.side()),
            Theme::color(Role::Tertiary, this));
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(line.dot);
        // A 9 px dot at x 20. Names start at 39, which equals taskIndent, so task titles line up
        // under project names.
        p.drawEllipse(QRectF(20, r.center().y() - 4.5, 9, 9));
        p.setFont(name);
        p.setPen(Theme::color(Role::Primary, this));
        const double room = shareLeft - spacing - kMinGap - spacing - 39;
        p.drawText(QRectF(39, r.top(), std::max(0.0, room), r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(name).elidedText(line.name, Qt::ElideRight, room));
        p.setFont(plain);
        p.setPen(Theme::color(Role::Secondary, this));
        numbers(r, line);
    }
    // Dividers between the projects, none after the last.
    double y = headerHeight();
    // Follows the same height sums as lines(), placing a divider after every row but the last, and
    // stops once below the exposed area.
    for (qsizetype i = 0; i + 1 < m_rows.size(); ++i) {
        y += projectHeight();
        const double open = std::clamp(openness(m_rows[i].key), 0.0, 1.0);
        if (open > 0) y += (m_rows[i].total.tasks.size() * taskHeight() + kTasksBottom) * open;
        if (y > exposed.bottom()) break;
        p.fillRect(QRectF(0, y, w, 1), divider);
        y += 1;
    }
    Q_UNUSED(headRow);
}

void ReportTable::mouseMoveEvent(QMouseEvent* e)
{
    // The hand cursor appears only over project lines, the ones a click toggles.
    setCursor(lineAt(e->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReportTable::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // A left-button release on a project line toggles it.
    if (const std::optional<QString> key = lineAt(e->position())) toggle(*key);
}
