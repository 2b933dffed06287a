/*
 * Places the marks as squares centred on a piece and works out what a drag has to repaint. That is
 * a three-pixel band across a moved line, plus the marks that differ between two piece lists
 * compared index by index. Each repaint rectangle is grown by a pixel so outlines on the right and
 * bottom edges are included.
 */
#include "editor/piecemarks.h"

#include "cutting/pieces.h"

#include <algorithm>
#include <cmath>

namespace piecemarks {

namespace {

constexpr qreal diskSize = 20;
constexpr qreal markSize = 30;

QRectF centredSquare(const QRectF &piece, qreal size)
{
    // For the piece (100, 40, 60, 30) and size 20 this gives (120, 45, 20, 20).
    return QRectF(piece.x() + 0.5 * piece.width() - size / 2, piece.y() + 0.5 * piece.height() - size / 2, size, size);
}

// Outlines are drawn on the rectangle's right and bottom edge too, so a
// repaint reaches one pixel further.
QRect covering(const QRectF &rect)
{
    // toAlignedRect rounds outward, so fractional mark edges are covered as well.
    return rect.normalized().toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRegion areaOf(const Piece &piece, int number)
{
    QRegion area;
    if (piece.deleted) {
        area += covering(piece.rect);
        area += covering(deletedMark(piece.rect));
    } else if (number > 0)
        area += covering(numberDisk(piece.rect));
    return area;
}

} // namespace

QRectF numberDisk(const QRectF &piece)
{
    return centredSquare(piece, diskSize);
}

QRectF deletedMark(const QRectF &piece)
{
    return centredSquare(piece, markSize);
}

QRect lineBand(LineKind kind, float fraction, float displayWidth, float displayHeight)
{
    // A line far off the page (dragged outside) has nothing on the canvas.
    const double limit = 1 << 24;
    if (kind == LineKind::Horizontal) {
        // Clamping keeps the int conversion in range; with height 800 and fraction 0.25, y is 200
        // and the band covers rows 199 to 201.
        const double y = std::clamp(double(displayHeight) * fraction, -limit, limit);
        return QRect(0, int(std::floor(y)) - 1, int(std::ceil(displayWidth)) + 1, 3);
    }
    const double x = std::clamp(double(displayWidth) * fraction, -limit, limit);
    return QRect(int(std::floor(x)) - 1, 0, 3, int(std::ceil(displayHeight)) + 1);
}

QRegion changedMarks(const QVector<Piece> &before, const QVector<Piece> &after)
{
    const QVector<int> numbersBefore = pieces::pieceNumbers(before);
    const QVector<int> numbersAfter = pieces::pieceNumbers(after);
    QRegion changed;
    // Indexes past the shorter list are pieces that appeared or went away; only their existing
    // side is added.
    const int count = std::max(before.size(), after.size());
    for (int i = 0; i < count; ++i) {
        const bool inBefore = i < before.size();
        const bool inAfter = i < after.size();
        // A piece that stayed the same but was renumbered still counts as changed, because its
        // disk shows a different number.
        if (inBefore && inAfter && before[i] == after[i] && numbersBefore[i] == numbersAfter[i])
            continue;
        if (inBefore)
            changed += areaOf(before[i], numbersBefore[i]);
        if (inAfter)
            changed += areaOf(after[i], numbersAfter[i]);
    }
    return changed;
}

} // namespace piecemarks
