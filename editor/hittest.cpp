/*
 * Builds each line's hit rectangle, widened by the tolerance across the line, and lineAt returns
 * the first line whose rectangle holds the point.
 */
#include "editor/hittest.h"

namespace hittest {

QRectF horizontalHitRect(const QLineF &line)
{
    // A line from (0,10) to (100,10) gives x 0 to 100, y 8 to 12.
    return QRectF(line.x1(), line.y1() - tolerance, line.x2() - line.x1(), line.y2() - line.y1() + 2 * tolerance);
}

QRectF verticalHitRect(const QLineF &line)
{
    return QRectF(line.x1() - tolerance, line.y1(), line.x2() - line.x1() + 2 * tolerance, line.y2() - line.y1());
}

Hit lineAt(const QVector<CutLine> &horizontal, const QVector<CutLine> &vertical, const QPointF &point)
{
    for (int i = 0; i < horizontal.size(); ++i) {
        if (horizontalHitRect(horizontal[i].line).contains(point))
            return Hit{LineKind::Horizontal, i};
    }
    for (int i = 0; i < vertical.size(); ++i) {
        if (verticalHitRect(vertical[i].line).contains(point))
            return Hit{LineKind::Vertical, i};
    }
    return Hit{};
}

} // namespace hittest
