/*
 * Paints the onboarding stage's sample picture: a desktop backdrop, a top strip, the panel outline
 * and one of four scenes inside the panel's column. The StageLayout functions derive the panel's
 * box, its outline and every scene's height from fixed row heights, so a caller can size the panel
 * before anything is drawn. StagePainter then draws with a borrowed QPainter, using the same
 * arithmetic. Each scene stacks its rows from the column's top. Within a row, the trailing items
 * are placed from the right edge leftwards, and the title gets whatever room remains, cut with an
 * ellipsis. Colours come from the scheme as ink and paper at various opacities.
 */
#include "onboarding/StagePainter.h"

#include "kit/AppIcon.h"
#include "kit/NotchColors.h"
#include "kit/Shapes.h"
#include "kit/Theme.h"
#include "model/Fmt.h"
#include "platform/Language.h"
#include "tasks/TaskCheckmark.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The sample figures: the day's total splits two thirds to one third between the projects.
constexpr double kDesignSeconds = 5400;
// Seconds for each project and their sum, 8100, which the header shows as the day's total.
constexpr double kClientSeconds = 2700;
constexpr double kTotalSeconds = kDesignSeconds + kClientSeconds;
// The shares are fixed rather than computed from the seconds: 5400 / 8100 is 0.666…, which
// percentText would show as 66, while 0.67 shows 67.
constexpr double kDesignShare = 0.67;
constexpr double kClientShare = 0.33;
// Seconds left on the running timer, shown in the input's countdown chip.
constexpr double kCountdown = 1500;

QFont font(double size, QFont::Weight weight = QFont::Normal)
{
    return Theme::font(size, weight);
}

double advance(const QFont& f, const QString& s)
{
    return QFontMetricsF(f).horizontalAdvance(s);
}

// One line of text from `x`, at most `width` wide (cut with an ellipsis), centred on
// `centreY`; returns the width it takes.
double text(QPainter& p, double x, double centreY, double width, const QString& s, const QFont& f,
            const QColor& c, Qt::Alignment align = Qt::AlignLeft)
{
    // No room draws nothing and returns 0, so a caller that adds the result to x does not move.
    if (width <= 0) return 0;
    const QFontMetricsF fm(f);
    const QString shown = fm.elidedText(s, Qt::ElideRight, width);
    p.setFont(f);
    p.setPen(c);
    // A box one line high centred on centreY, so texts in different fonts share a centre line.
    p.drawText(QRectF(x, centreY - fm.height() / 2, width, fm.height()),
               int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    // The width actually drawn, never more than `width`; callers add it to x to place the next
    // item after a possibly cut text.
    return std::min(width, fm.horizontalAdvance(shown));
}

void icon(QPainter& p, const QString& name, double size, QPointF centre, const QColor& tint)
{
    const AppIcon::Image& img = AppIcon::image(name, size);
    QRectF box(QPointF(0, 0), img.size());
    // The box takes the image's own size and is centred on `centre`.
    box.moveCenter(centre);
    img.paint(p, box, tint);
}

void dot(QPainter& p, QPointF centre, double side, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, side / 2, side / 2);
}

QColor srgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QColor clearOf(QColor c)
{
    // The same hue at zero alpha, so a gradient fades out in its own colour rather than through
    // black.
    c.setAlpha(0);
    return c;
}

// Splits the room of a line between a title and a second text: both whole when they fit;
// otherwise the second keeps at most half (more when the title needs less) and the title is
// cut to the rest.
std::pair<double, double> shareLine(double room, double title, double second)
{
    // A negative room becomes 0, which gives {0, 0}, and text() then draws nothing.
    room = std::max(0.0, room);
    if (title + second <= room) return {title, second};
    // Example: room 100, title 80, second 50 gives b = min(50, max(50, 20)) = 50 and a title of
    // 50; with title 30 and second 90, b = min(90, max(50, 70)) = 70 and the title keeps its 30.
    const double b = std::min(second, std::max(room / 2, room - title));
    return {std::min(title, room - b), b};
}

// The box `by` inside `r` on the sides the outline has (no top edge in the notch form, where
// the panel runs off the stage).
QRectF inset(const QRectF& r, double by, bool menuBar)
{
    // In the notch form the top is pushed out by 1 instead of in, so the stroke's top segment lies
    // above the panel's top.
    return r.adjusted(by, menuBar ? by : -1, -by, -by);
}

QColor orange()
{
    return Theme::system(SystemColor::Orange);
}
QColor blue()
{
    return Theme::system(SystemColor::Blue);
}

} // namespace

// ---- StageLayout

double StageLayout::panelTop(bool menuBar)
{
    // In the notch form the panel sits flush at the stage's top.
    return menuBar ? menuBarTop : 0;
}

QRectF StageLayout::panelRect(double panelHeight, bool menuBar)
{
    // Centred horizontally: (640 − 500) / 2 puts the left edge at 70.
    return QRectF((width - panelWidth) / 2, panelTop(menuBar), panelWidth, panelHeight);
}

QPainterPath StageLayout::panelShape(const QRectF& r, bool menuBar, double scale, double radius)
{
    // The corner radius is capped at half the box, so the arcs never overlap: radius 26 on a box
    // 40 high gives 20.
    const double b = std::min({radius * scale, r.width() / 2, r.height() / 2});
    // With t at 0 the top corners are square.
    const double t = menuBar ? b : 0;
    QPainterPath path;
    path.moveTo(r.left() + t, r.top());
    path.lineTo(r.right() - t, r.top());
    // Each arc sweeps −90° from the edge it continues, so the outline runs clockwise on screen. A
    // zero top radius skips the arc, so no empty arc is added.
    if (t > 0) path.arcTo(QRectF(r.right() - 2 * t, r.top(), 2 * t, 2 * t), 90, -90);
    path.lineTo(r.right(), r.bottom() - b);
    path.arcTo(QRectF(r.right() - 2 * b, r.bottom() - 2 * b, 2 * b, 2 * b), 0, -90);
    path.lineTo(r.left() + b, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * b, 2 * b, 2 * b), 270, -90);
    path.lineTo(r.left(), r.top() + t);
    if (t > 0) path.arcTo(QRectF(r.left(), r.top(), 2 * t, 2 * t), 180, -90);
    path.closeSubpath();
    return path;
}

double StageLayout::dayBarHeight()
{
    // The legend row is as high as the 11-point medium font's line, and at least 6, the size of
    // its dot.
    const double legend = std::max(6.0, QFontMetricsF(font(11, QFont::Medium)).height());
    // The bar 5, the gap 8 and the legend row, in the order dayBar draws them.
    return 5 + 8 + legend;
}

double StageLayout::contentHeight(OnboardingScene scene)
{
    switch (scene.value) {
    case OnboardingScene::notch:
        // Input, 12, day bar, 12, then two rows with the 1-point gap notchScene leaves between
        // them.
        return inputHeight + 12 + dayBarHeight() + 12 + (2 * rowHeight + 1);
    case OnboardingScene::timer:
        return inputHeight + 12 + bannerHeight;
    case OnboardingScene::tasks:
        // Four rows of 28 with three 1-point gaps, 115 in all, matching tasksScene's step of
        // rowHeight + 1.
        return 4 * rowHeight + 3 * 1;
    case OnboardingScene::report:
        return dayBarHeight() + 10 + reportRowHeight + 10 + reportRowHeight;
    }
    // Reached only for a value the switch does not name.
    return 0;
}

double StageLayout::panelHeight(OnboardingScene scene)
{
    // Example: the tasks scene gives 30 + 12 + 115 + 18 = 175.
    return headerHeight + headerSpacing + contentHeight(scene) + bottomPadding;
}

QString StageLayout::percentText(double share)
{
    // A hair over the product keeps 0.29 (28.999…) from reading 28.
    const double whole = std::trunc(share * 100 + 1e-9);
    // A non-finite share shows as "0 %".
    return QString::number(qint64(std::isfinite(whole) ? whole : 0)) + QStringLiteral("\u00A0%");
}

// ---- StagePainter

StagePainter::StagePainter(QPainter& painter, Scheme scheme, const AppLanguage& language,
                           TaskCheckmark& check)
    : m_p(painter)
    , m_scheme(scheme)
    , m_language(language)
    , m_check(check)
{
}

QColor StagePainter::ink(double opacity) const
{
    // The painter, language and checkmark are held by reference and must outlive this object.
    return NotchInk::color(m_scheme, opacity);
}

QColor StagePainter::paper(double opacity) const
{
    return NotchPaper::color(m_scheme, opacity);
}

void StagePainter::desktop(const QRectF& r)
{
    const bool light = m_scheme == Scheme::Light;
    QLinearGradient base(r.topLeft(), r.bottomLeft());
    base.setColorAt(0, light ? srgb(0.91, 0.92, 0.96) : srgb(0.067, 0.075, 0.11));
    base.setColorAt(1, light ? srgb(0.95, 0.94, 0.95) : srgb(0.106, 0.11, 0.169));
    m_p.fillRect(r, base);
    const auto glow = [&](QPointF unit, double radius, const QColor& c) {
        // `unit` is a fraction of the rect; y beyond 1 centres the glow below the bottom edge, so
        // only its upper part shows.
        const QPointF centre(r.left() + r.width() * unit.x(), r.top() + r.height() * unit.y());
        QRadialGradient g(centre, radius);
        g.setColorAt(0, c);
        g.setColorAt(1, clearOf(c));
        // Filling the whole rect is enough: past the radius the gradient pads with its last,
        // transparent stop.
        m_p.fillRect(r, g);
    };
    glow(QPointF(0.2, 1.1), 400, light ? srgb(0.74, 0.70, 0.96) : srgb(0.227, 0.165, 0.42));
    glow(QPointF(0.85, 1.0), 320, light ? srgb(0.98, 0.76, 0.66) : srgb(0.478, 0.231, 0.173));
}

void StagePainter::strip(const QRectF& r, const QString& clock)
{
    const QColor c = m_scheme == Scheme::Light ? QColor::fromRgbF(0, 0, 0, 0.7f)
                                               : QColor::fromRgbF(1, 1, 1, 0.85f);
    const double cy = r.center().y();
    const QFont f = font(12);
    const double clockWidth = advance(f, clock);
    const double right = r.right() - 14;
    // The clock sits 14 in from the right edge; the extra 1 keeps the exact fractional width from
    // being cut by rounding.
    text(m_p, right - clockWidth, cy, clockWidth + 1, clock, f, c);
    const QFont name = font(12, QFont::DemiBold);
    // The name runs from 14 in on the left to 16 before the clock and is cut when the clock leaves
    // too little room.
    text(m_p, r.left() + 14, cy, right - clockWidth - 16 - (r.left() + 14),
         QStringLiteral("Tavrine"), name, c);
}

void StagePainter::island(const QPainterPath& shape, const QRectF& rect, double glassMix,
                          bool menuBar)
{
    // Out-of-range mixes are clamped, so 0 is solid and 1 is glass.
    const double g = std::clamp(glassMix, 0.0, 1.0);
    // The fill's opacity goes from 1 (solid) to 0.42 (glass): a mix of 0.5 gives 0.71.
    m_p.fillPath(shape, paper(1.0 + (0.42 - 1.0) * g));
    // The edge is a stroke centred on the outline with the panel clipped to it: only its inner
    // half shows, drawn here as a stroke half as wide just inside the outline.
    m_p.setBrush(Qt::NoBrush);
    if (g > 0) {
        // The edge brightens towards the bottom, and its alpha scales with the mix, so it fades in
        // as the panel turns to glass.
        QLinearGradient edge(rect.topLeft(), rect.bottomLeft());
        edge.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(0.02 * g)));
        edge.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, float(0.14 * g)));
        edge.setColorAt(1, QColor::fromRgbF(1, 1, 1, float(0.34 * g)));
        m_p.setPen(QPen(QBrush(edge), 0.75));
        // Inset by half the 0.75 pen, with the radius reduced by the same amount, so the stroke
        // stays concentric with the outline.
        m_p.drawPath(StageLayout::panelShape(inset(rect, 0.375, menuBar), menuBar, 1.0,
                                             StageLayout::cornerRadius - 0.375));
    }
    // In the light scheme a dark 0.5 hairline outlines the solid panel and fades out as the glass
    // comes in.
    if (g < 1 && m_scheme == Scheme::Light) {
        m_p.setPen(QPen(QColor::fromRgbF(0, 0, 0, float(0.12 * (1 - g))), 0.5));
        m_p.drawPath(StageLayout::panelShape(inset(rect, 0.25, menuBar), menuBar, 1.0,
                                             StageLayout::cornerRadius - 0.25));
    }
}

void StagePainter::scene(OnboardingScene s, const QRectF& column)
{
    const double left = column.left(), width = column.width();
    header(left, column.top(), width);
    // The content starts below the header and its spacing, the same sum panelHeight uses.
    const double top = column.top() + StageLayout::headerHeight + StageLayout::headerSpacing;
    switch (s.value) {
    case OnboardingScene::notch:
        notchScene(left, top, width);
        break;
    case OnboardingScene::timer:
        timerScene(left, top, width);
        break;
    case OnboardingScene::tasks:
        tasksScene(left, top, width);
        break;
    case OnboardingScene::report:
        reportScene(left, top, width);
        break;
    }
}

void StagePainter::header(double left, double top, double width)
{
    const QFont f = font(12, QFont::Medium);
    const double cy = top + StageLayout::headerHeight / 2;
    const QString today = L("Сегодня");
    const double w = text(m_p, left, cy, width, today, f, ink(0.45));
    // The total follows the translated label by 6, using the label's drawn width.
    text(m_p, left + w + 6, cy, width - w - 6, Fmt::short_(m_language, kTotalSeconds), f, ink(0.9));
}

void StagePainter::notchScene(double left, double top, double width)
{
    input(QRectF(left, top, width, StageLayout::inputHeight), nullptr, false);
    // Each step down repeats the sum contentHeight adds, so the drawing fills exactly the computed
    // height.
    top += StageLayout::inputHeight + 12;
    dayBar(left, top, width);
    top += StageLayout::dayBarHeight() + 12;
    recent(QRectF(left, top, width, StageLayout::rowHeight), L("Созвон по ТЗ"), L("Клиент А"),
           blue());
    recent(QRectF(left, top + StageLayout::rowHeight + 1, width, StageLayout::rowHeight),
           L("Вёрстка карточек"), L("Дизайн"), orange());
}

void StagePainter::timerScene(double left, double top, double width)
{
    const QString title = L("Правки главной страницы");
    // A title and running = true give the red stop button and the countdown chip.
    input(QRectF(left, top, width, StageLayout::inputHeight), &title, true);
    banner(QRectF(left, top + StageLayout::inputHeight + 12, width, StageLayout::bannerHeight));
}

void StagePainter::tasksScene(double left, double top, double width)
{
    const QString client = L("Клиент А"), design = L("Дизайн");
    const QString today = L("Сегодня") + QStringLiteral(" 14:30"), tomorrow = L("Завтра");
    const double step = StageLayout::rowHeight + 1;
    // Priorities run 3 to 0; the second task has no project and the last two have no due text.
    task(QRectF(left, top, width, StageLayout::rowHeight), L("Ответить по смете"), &client, 3,
         &today);
    task(QRectF(left, top + step, width, StageLayout::rowHeight), L("Обновить резюме"), nullptr, 2,
         &tomorrow);
    task(QRectF(left, top + 2 * step, width, StageLayout::rowHeight), L("Фото для галереи"),
         &design, 1, nullptr);
    task(QRectF(left, top + 3 * step, width, StageLayout::rowHeight), L("Вёрстка карточек"),
         &design, 0, nullptr);
}

void StagePainter::reportScene(double left, double top, double width)
{
    dayBar(left, top, width);
    top += StageLayout::dayBarHeight() + 10;
    reportRow(QRectF(left, top, width, StageLayout::reportRowHeight), L("Дизайн"), orange(),
              kDesignShare, kDesignSeconds);
    top += StageLayout::reportRowHeight + 10;
    reportRow(QRectF(left, top, width, StageLayout::reportRowHeight), L("Клиент А"), blue(),
              kClientShare, kClientSeconds);
}

double StagePainter::chip(double right, double cy, const QString& label, const QFont& f,
                          const QColor& textColor, const QColor& fill, double padding)
{
    // The text's advance plus the padding on both sides; the box is 26 high, centred on cy, with
    // its right edge at `right`.
    const double w = advance(f, label) + 2 * padding;
    const QRectF box(right - w, cy - 13, w, 26);
    m_p.fillPath(capsulePath(box), fill);
    text(m_p, box.left() + padding, cy, w - 2 * padding + 1, label, f, textColor);
    return w;
}

void StagePainter::input(const QRectF& row, const QString* title, bool running)
{
    m_p.fillPath(roundedPath(row, 13), ink(0.09));
    const double cy = row.center().y();
    // From the trailing edge: the start button, the countdown chip, the project chip.
    double right = row.right() - 6;
    // A 32-point circle 6 in from the row's right edge.
    const QRectF button(right - 32, cy - 16, 32, 32);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(running ? Theme::system(SystemColor::Red) : ink());
    m_p.drawEllipse(button);
    icon(m_p, running ? QStringLiteral("square") : QStringLiteral("play"), 12, button.center(),
         running ? QColor(Qt::white) : paper());
    right = button.left() - 8;

    const QFont chipFont = font(12, QFont::Medium);
    const AppIcon::Image& timer = AppIcon::image(QStringLiteral("timer"), 11);
    const QString countdown = running ? Fmt::short_(m_language, kCountdown) : QString();
    const double pad = running ? 9 : 7;
    // The chip's content: the icon, plus a 4 gap and the countdown text when running.
    const double inner = timer.side() + (running ? 4 + advance(chipFont, countdown) : 0);
    // The chip hugs its content with `pad` at each side and sits left of the button.
    const QRectF timerChip(right - inner - 2 * pad, cy - 13, inner + 2 * pad, 26);
    m_p.fillPath(capsulePath(timerChip), ink(running ? 0.14 : 0.08));
    const QColor timerInk = ink(running ? 0.9 : 0.45);
    icon(m_p, QStringLiteral("timer"), 11, QPointF(timerChip.left() + pad + timer.side() / 2, cy),
         timerInk);
    if (running)
        text(m_p, timerChip.left() + pad + timer.side() + 4, cy, advance(chipFont, countdown) + 1,
             countdown, chipFont, timerInk);
    right = timerChip.left() - 8;

    const QString project = L("Дизайн");
    // Padding 10, the 7 dot, a 6 gap, the name and padding 10.
    const double projectWidth = 10 + 7 + 6 + advance(chipFont, project) + 10;
    const QRectF projectChip(right - projectWidth, cy - 13, projectWidth, 26);
    m_p.fillPath(capsulePath(projectChip), ink(0.08));
    dot(m_p, QPointF(projectChip.left() + 10 + 3.5, cy), 7, orange());
    text(m_p, projectChip.left() + 10 + 7 + 6, cy, advance(chipFont, project) + 1, project,
         chipFont, ink(0.9));

    // The title, then at least 8 of space, with 8 between the items.
    const double titleLeft = row.left() + 14;
    // A negative width, in a row too narrow, draws no title.
    const double titleWidth = projectChip.left() - 8 - 8 - 8 - titleLeft;
    if (title)
        text(m_p, titleLeft, cy, titleWidth, *title, font(15), ink());
    else
        text(m_p, titleLeft, cy, titleWidth, L("Чем вы заняты?"), font(15), ink(0.35));
}

void StagePainter::recent(const QRectF& row, const QString& title, const QString& project,
                          const QColor& color)
{
    const double cy = row.center().y();
    const QFont f = font(13);
    double x = row.left() + 8;
    dot(m_p, QPointF(x + 3.5, cy), 7, color);
    x += 7 + 9;
    const AppIcon::Image& play = AppIcon::image(QStringLiteral("play"), 9);
    // The play icon sits 8 in from the right edge.
    const double playLeft = row.right() - 8 - play.side();
    icon(m_p, QStringLiteral("play"), 9, QPointF(playLeft + play.side() / 2, cy), ink(0.3));
    // Title and project share what the play image and at least 8 of space leave.
    const auto [titleWidth, projectWidth] =
        shareLine(playLeft - 9 - 8 - 9 - 9 - x, advance(f, title) + 1, advance(f, project) + 1);
    // The project starts 9 after the title's drawn end, so it follows a cut title closely.
    x += text(m_p, x, cy, titleWidth, title, f, ink(0.85)) + 9;
    text(m_p, x, cy, projectWidth, project, f, ink(0.4));
}

void StagePainter::task(const QRectF& row, const QString& title, const QString* project,
                        int priority, const QString* due)
{
    const double cy = row.center().y();
    const QFont f = font(13);
    double x = row.left() + 8;
    // One TaskCheckmark serves every row: its priority and colours are set again before each
    // render, since the last row's settings would otherwise carry over.
    m_check.setPriority(priority);
    m_check.setColors(ink(0.4), QColor(0, 0, 0, 0));
    // An empty region renders the whole widget, and DrawChildren without DrawWindowBackground
    // leaves its background unpainted.
    m_check.render(&m_p, QPointF(x, cy - m_check.height() / 2.0).toPoint(), QRegion(),
                   QWidget::DrawChildren);
    x += m_check.width() + 9;
    const AppIcon::Image& play = AppIcon::image(QStringLiteral("play"), 9);
    double right = row.right() - 8 - play.side();
    icon(m_p, QStringLiteral("play"), 9, QPointF(right + play.side() / 2, cy), ink(0.3));
    right -= 9;
    // The due text is right-aligned before the play icon, and `right` moves past it with a 9 gap.
    if (due) {
        const QFont dueFont = font(11, QFont::Medium);
        const double w = advance(dueFont, *due) + 1;
        text(m_p, right - w, cy, w, *due, dueFont, ink(0.5));
        right -= w + 9;
    }
    // At least 8 of space before the trailing items.
    const double room = right - 8 - 9 - x;
    if (!project) {
        text(m_p, x, cy, room, title, f, ink(0.85));
        return;
    }
    const auto [titleWidth, projectWidth] =
        shareLine(room - 9, advance(f, title) + 1, advance(f, *project) + 1);
    x += text(m_p, x, cy, titleWidth, title, f, ink(0.85)) + 9;
    text(m_p, x, cy, projectWidth, *project, f, ink(0.4));
}

void StagePainter::dayBar(double left, double top, double width)
{
    const double w = width - 8;
    const double x = left + 4;
    // A 2-point gap between the segments: a width of 452 gives w = 444, an orange segment of 442 ×
    // 0.67 ≈ 296.1 and a blue one of 145.9.
    const double designWidth = (w - 2) * kDesignShare;
    m_p.fillPath(capsulePath(QRectF(x, top, designWidth, 5)), orange());
    m_p.fillPath(capsulePath(QRectF(x + designWidth + 2, top, w - 2 - designWidth, 5)), blue());
    // (dayBarHeight − 13) / 2 is half the legend row, so cy is the legend row's centre.
    const double cy = top + 5 + 8 + (StageLayout::dayBarHeight() - 13) / 2;
    const double next = legend(x, cy, L("Дизайн"), orange(), kDesignSeconds);
    // The second legend starts 14 after the first one's end.
    legend(next + 14, cy, L("Клиент А"), blue(), kClientSeconds);
}

double StagePainter::legend(double left, double cy, const QString& name, const QColor& color,
                            double seconds)
{
    const QFont f = font(11, QFont::Medium);
    dot(m_p, QPointF(left + 3, cy), 6, color);
    double x = left + 6 + 5;
    x += text(m_p, x, cy, advance(f, name) + 1, name, f, ink(0.7)) + 5;
    const QString duration = Fmt::short_(m_language, seconds);
    x += text(m_p, x, cy, advance(f, duration) + 1, duration, f, ink(0.4));
    // The x where the duration ends, for the next legend to follow.
    return x;
}

void StagePainter::reportRow(const QRectF& row, const QString& name, const QColor& color,
                             double share, double seconds)
{
    const double cy = row.center().y();
    const QFont f = font(13);
    double x = row.left() + 4;
    dot(m_p, QPointF(x + 4.5, cy), 9, color);
    x += 9 + 10;
    double right = row.right() - 4;
    // Fixed columns from the right, 80 for the duration and 44 for the percent, each with a 10
    // gap, so the bars line up across rows whatever the texts are.
    text(m_p, right - 80, cy, 80, Fmt::short_(m_language, seconds), f, ink(), Qt::AlignRight);
    right -= 80 + 10;
    text(m_p, right - 44, cy, 44, StageLayout::percentText(share), f, ink(0.55), Qt::AlignRight);
    right -= 44 + 10;
    const QRectF bar(right - 120, cy - 2.5, 120, 5);
    m_p.fillPath(capsulePath(bar), ink(0.08));
    // The fill's width is the clamped share of 120: 0.67 gives 80.4.
    m_p.fillPath(capsulePath(QRectF(bar.left(), bar.top(), 120 * std::clamp(share, 0.0, 1.0), 5)),
                 color);
    // The name stops 10 + 12 + 10 short of the bar.
    right = bar.left() - 10 - 12 - 10;
    text(m_p, x, cy, right - x, name, font(13, QFont::Medium), ink());
}

void StagePainter::banner(const QRectF& row)
{
    const QColor accent = Theme::color(Role::Accent, m_scheme);
    m_p.fillPath(roundedPath(row, 13), Theme::color(Role::Accent, m_scheme, 0.16));
    const double cy = row.center().y();
    double x = row.left() + 14;
    const AppIcon::Image& bell = AppIcon::image(QStringLiteral("bell"), 14);
    icon(m_p, QStringLiteral("bell"), 14, QPointF(x + bell.side() / 2, cy), accent);
    x += bell.side() + 12;

    const QFont button = font(12, QFont::DemiBold);
    double right = row.right() - 9;
    // Buttons from the right: the inverted Done chip (paper on ink), then +5 min, each followed by
    // a 12 gap.
    right -= chip(right, cy, L("Готово"), button, paper(), ink(), 11) + 12;
    right -= chip(right, cy, L("+5\u00A0мин"), button, ink(), ink(0.12), 11) + 12;
    // At least 8 of space before the buttons.
    const double width = right - 8 - x;
    const QFont title = font(13, QFont::DemiBold), subtitle = font(12);
    const double th = QFontMetricsF(title).height(), sh = QFontMetricsF(subtitle).height();
    // The title and subtitle lines, 1 apart, are centred as one block on the row's centre.
    const double top = cy - (th + 1 + sh) / 2;
    text(m_p, x, top + th / 2, width, L("Время вышло"), title, ink());
    text(m_p, x, top + th + 1 + sh / 2, width, L("Правки главной страницы"), subtitle, ink(0.5));
}
