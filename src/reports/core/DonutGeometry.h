#pragma once

#include "model/ProjectTotal.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

// The ring of the project donut and its hit test. Both take the ring from the same numbers: the
// outer radius is half the smaller side of the ring's frame, the inner radius 0.7 of it, angles
// start at twelve o'clock and grow clockwise on the screen.
namespace DonutGeometry {

constexpr double innerRatio = 0.7;
// The angular inset between sectors, in points, when there are at least two.
constexpr double sectorInset = 1.2;

double outerRadius(const QSizeF& size);
double innerRadius(const QSizeF& size);

// One sector: its project key and its angles in radians, clockwise from twelve o'clock.
struct Sector {
    QString key;
    double start = 0;
    double end = 0;
};
// The sectors of the totals in their order, each taking its share of their summed seconds.
QList<Sector> sectors(const QList<ProjectTotal>& totals);

// The key of the project under a point of the ring's frame: none in the hole, outside the ring
// or without totals. The angle's share of `sum` picks the first total whose running seconds
// reach it (the last one when they never do); a point on a boundary belongs to the earlier one.
std::optional<QString> sectorAt(const QPointF& point, const QSizeF& size,
                                const QList<ProjectTotal>& totals, double sum);

// The legend's rows: the first `listed` totals with a row each, and the others, when there are
// any, in one row of the rest.
struct Legend {
    int listed = 0;
    int restCount = 0;
    double restSeconds = 0;
};
Legend legend(const QList<ProjectTotal>& totals, int limit);

} // namespace DonutGeometry
