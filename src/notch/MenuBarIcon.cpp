/*
 * Computes what the tray item shows and draws it. MenuBarIconState::of turns the running entry,
 * its project colour and the moment into a time text and a ring colour, and the MenuBarIcon
 * functions paint that state into a 22-point-high image or into a square one. The wide image holds
 * the ring, the time and the logo from left to right. Its width depends only on the text's length,
 * so it keeps its size as the digits change.
 */
#include "notch/MenuBarIcon.h"

#include "kit/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

MenuBarIconState MenuBarIconState::of(const std::optional<Entry>& running,
                                      const std::optional<QColor>& projectColor, bool isDark,
                                      Moment now)
{
    MenuBarIconState s;
    s.isDark = isDark;
    // With no running timer there is no text and the colour is blue, so draw shows only the logo.
    if (!running) {
        s.color = Theme::system(SystemColor::Blue);
        return s;
    }
    const Entry& e = *running;
    const std::optional<double> remaining = e.remaining(now);
    // Countdowns round up and elapsed time rounds down: 59.2 s remaining shows 00:01:00, while
    // 59.8 s elapsed shows 00:00:59.
    const double shown = remaining ? std::ceil(*remaining) : std::floor(e.duration(now));
    // A countdown past its end has negative remaining time and clamps to 00:00:00.
    const qint64 seconds = qint64(std::max(0.0, shown));
    const qint64 h = seconds / 3600;
    // E.g. 3725 s gives h 1, m 62 - 60 = 2, sec 5, shown as "01:02:05".
    const qint64 m = seconds / 60 - h * 60;
    const qint64 sec = seconds % 60;
    s.text = QStringLiteral("%1:%2:%3")
                 .arg(h, 2, 10, QLatin1Char('0'))
                 .arg(m, 2, 10, QLatin1Char('0'))
                 .arg(sec, 2, 10, QLatin1Char('0'));
    // Paused wins over red, red covers the last 60 s of a countdown, and otherwise the project's
    // colour is used, or blue without one.
    if (e.isPaused())
        s.color = Theme::system(SystemColor::Gray);
    else if (remaining && *remaining <= 60)
        s.color = Theme::system(SystemColor::Red);
    else
        s.color = projectColor.value_or(Theme::system(SystemColor::Blue));
    s.isPaused = e.isPaused();
    return s;
}

namespace MenuBarIcon {

const QFont& font()
{
    static const QFont f = Theme::font(13, QFont::Medium);
    return f;
}

double width(const QString& text)
{
    // Texts of 9 or more characters count all but two as digits, shorter ones count 6: "01:02:05"
    // is measured as "000000::", and "100:00:00" as "0000000::".
    const qsizetype zeros = text.size() >= 9 ? text.size() - 2 : 6;
    const QString sample = QString(zeros, QLatin1Char('0')) + QStringLiteral("::");
    const double w = QFontMetricsF(font()).horizontalAdvance(sample);
    // Adds the 19-point lead before the text and 25 points for the gap, the logo and the right
    // margin, rounded up to whole points.
    return std::ceil(w + 19 + 7 + 16 + 2);
}

void drawLogo(QPainter& p, QPointF c, double r, const QColor& ink)
{
    const double cx = c.x(), cy = c.y();
    // Points are given with y growing downwards: the two points at the top, one at the bottom.
    QPainterPath outline;
    outline.moveTo(cx - 0.84 * r, cy - r);
    outline.lineTo(cx - 0.36 * r, cy - 0.44 * r);
    outline.lineTo(cx + 0.36 * r, cy - 0.44 * r);
    outline.lineTo(cx + 0.84 * r, cy - r);
    outline.lineTo(cx + 0.96 * r, cy + 0.12 * r);
    outline.lineTo(cx, cy + r);
    outline.lineTo(cx - 0.96 * r, cy + 0.12 * r);
    outline.closeSubpath();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(outline);

    // The eyes and the bar between them are cut out of the shield.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(cx - 0.68 * r, cy - 0.22 * r, 0.6 * r, 0.42 * r));
    p.drawEllipse(QRectF(cx + 0.08 * r, cy - 0.22 * r, 0.6 * r, 0.42 * r));
    p.drawRect(QRectF(cx - 0.2 * r, cy - 0.14 * r, 0.4 * r, 0.12 * r));
    p.restore();
}

void draw(QPainter& p, const MenuBarIconState& state, const QRectF& rect)
{
    // White ink on dark backgrounds and black otherwise; only the ring takes the state's colour.
    const QColor ink = state.isDark ? QColor(Qt::white) : QColor(Qt::black);
    const double midY = rect.center().y();
    if (!state.text) {
        drawLogo(p, rect.center(), 7, ink);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The ring: a circle of 9 pt across, stroked 2 pt wide.
    p.setPen(QPen(state.color, 2));
    p.setBrush(Qt::NoBrush);
    // An 11-point square inset by 1 gives a 9-point circle on the stroke's centre line, starting 2
    // points from the left.
    p.drawEllipse(QRectF(rect.left() + 2, midY - 5.5, 11, 11).adjusted(1, 1, -1, -1));

    QColor textInk = ink;
    // The time of a paused timer is drawn at half opacity.
    textInk.setAlphaF(state.isPaused ? 0.5f : 1.0f);
    p.setPen(textInk);
    p.setFont(font());
    const QFontMetricsF fm(font());
    const double textHeight = fm.height();
    p.drawText(QRectF(rect.left() + 19, midY - textHeight / 2, rect.width(), textHeight),
               Qt::AlignLeft | Qt::AlignVCenter, *state.text);
    p.restore();

    // The logo's centre sits 10 points from the right edge, with radius 7.
    drawLogo(p, QPointF(rect.right() - 2 - 8, midY), 7, ink);
}

QImage image(const MenuBarIconState& state, double scale)
{
    // Without text the image is square, 22 x 22.
    const double w = state.text ? width(*state.text) : height;
    QImage img(QSize(int(std::ceil(w * scale)), int(std::ceil(height * scale))),
               QImage::Format_ARGB32_Premultiplied);
    // The pixel ratio lets draw work in points while the image holds scale times as many pixels,
    // e.g. 44 pixels high at 2.0.
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    QPainter p(&img);
    draw(p, state, QRectF(0, 0, w, height));
    p.end();
    return img;
}

QImage squareImage(const MenuBarIconState& state, int pixels)
{
    QImage img(QSize(pixels, pixels), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = pixels;
    const QColor ink = state.isDark ? QColor(Qt::white) : QColor(Qt::black);
    if (!state.text) {
        drawLogo(p, QPointF(side / 2, side / 2), side * 7 / 22, ink);
        return img;
    }
    // Stroke and inset scale from the 22-point design: at 44 pixels the stroke is 4 and the inset
    // 2 + 1 = 3.
    const double stroke = std::max(1.0, side * 2 / 22);
    QColor ring = state.color;
    p.setPen(QPen(ring, stroke));
    p.setBrush(Qt::NoBrush);
    const double inset = stroke / 2 + side / 44;
    p.drawEllipse(QRectF(0, 0, side, side).adjusted(inset, inset, -inset, -inset));
    QColor logoInk = ink;
    logoInk.setAlphaF(state.isPaused ? 0.5f : 1.0f);
    // Inside the ring the logo shrinks to 0.28 of the side and fades to half opacity while paused.
    drawLogo(p, QPointF(side / 2, side / 2), side * 0.28, logoInk);
    return img;
}

} // namespace MenuBarIcon
