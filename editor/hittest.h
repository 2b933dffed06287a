#pragma once

#include "editor/cutline.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

// Which line the pointer is on. A line reaches 2 display pixels to either side
// of its stored geometry, edges included, so that a one-pixel line can be
// caught with a mouse.
namespace hittest {

constexpr qreal tolerance = 2.0;

QRectF horizontalHitRect(const QLineF &line);
QRectF verticalHitRect(const QLineF &line);

struct Hit
{
    LineKind kind = LineKind::None;
    int index = -1;
};

// Horizontal lines are tried first, each list in its own order, and the first
// hit wins: at a crossing the horizontal line is the one found.
Hit lineAt(const QVector<CutLine> &horizontal, const QVector<CutLine> &vertical, const QPointF &point);

} // namespace hittest
