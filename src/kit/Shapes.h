#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The hit shape of a capsule (rectangle with semicircle ends) of `rect`.
bool capsuleContains(const QRectF& rect, const QPointF& p);
// A capsule path (used where continuous corners are drawn).
QPainterPath capsulePath(const QRectF& rect);
QPainterPath roundedPath(const QRectF& rect, double radius);
