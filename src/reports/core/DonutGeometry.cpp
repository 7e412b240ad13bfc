/*
 * Turns project totals into the angles of the donut's sectors, finds the project under a point of
 * the ring and splits the totals into legend rows. Drawing and hit testing both take the ring's
 * size from outerRadius, so the sectors and sectorAt agree on where the ring lies.
 */
#include "reports/core/DonutGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double DonutGeometry::outerRadius(const QSizeF& size)
{
    // The max keeps an empty or inverted frame at radius 0 instead of a negative one.
    return std::max(0.0, std::min(size.width(), size.height()) / 2);
}

double DonutGeometry::innerRadius(const QSizeF& size)
{
    return outerRadius(size) * innerRatio;
}

QList<DonutGeometry::Sector> DonutGeometry::sectors(const QList<ProjectTotal>& totals)
{
    double whole = 0;
    // Negative seconds count as 0 here and in the loop below, so no sector runs backwards.
    for (const ProjectTotal& t : totals)
        whole += std::max(0.0, t.seconds);
    QList<Sector> out;
    // The negated test also gives no sectors when the sum is NaN.
    if (!(whole > 0)) return out;
    double running = 0;
    for (const ProjectTotal& t : totals) {
        const double from = running / whole * 2 * std::numbers::pi;
        running += std::max(0.0, t.seconds);
        // Each sector ends where the running sum has got to; e.g. totals of 3 and 1 give 0 to 1.5π
        // and 1.5π to 2π.
        out.append(Sector{t.id(), from, running / whole * 2 * std::numbers::pi});
    }
    return out;
}

std::optional<QString> DonutGeometry::sectorAt(const QPointF& point, const QSizeF& size,
                                               const QList<ProjectTotal>& totals, double sum)
{
    const double r = outerRadius(size);
    const double dx = point.x() - size.width() / 2;
    const double dy = point.y() - size.height() / 2;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < innerRatio * r || d > r || totals.isEmpty()) return std::nullopt;
    // atan2(dx, -dy) measures from straight up and grows clockwise with y pointing down: a point
    // right of the centre gives π/2.
    double angle = std::atan2(dx, -dy);
    if (angle < 0) angle += 2 * std::numbers::pi;
    const double target = angle / (2 * std::numbers::pi) * sum;
    double running = 0;
    for (const ProjectTotal& t : totals) {
        running += t.seconds;
        if (running >= target) return t.id();
    }
    return totals.last().id();
}

DonutGeometry::Legend DonutGeometry::legend(const QList<ProjectTotal>& totals, int limit)
{
    Legend l;
    const int n = int(totals.size());
    if (limit >= n) {
        l.listed = n;
        return l;
    }
    // With fewer rows than totals, one row goes to the rest; e.g. limit 5 over 8 totals lists 4
    // and puts 4 in the rest, and a limit of 0 or less puts them all there.
    l.listed = std::max(0, limit - 1);
    for (int i = l.listed; i < n; ++i) {
        ++l.restCount;
        l.restSeconds += totals[i].seconds;
    }
    return l;
}
