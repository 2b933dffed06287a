/*
 * Converts millimetres to page-image pixels and grows pieces across their shared cut lines. grown
 * first finds the grid's last column and row from every piece's span, then moves only the edges
 * inside the grid, each clamped to the page.
 */
#include "cutting/overlap.h"

#include "contract/converterprotocol.h"

#include <algorithm>

namespace overlap {

double toImagePixels(double millimetres)
{
    // 25.4 millimetres are one inch, so 25.4 mm gives exactly kDotsPerInch pixels.
    return millimetres / 25.4 * converterprotocol::kDotsPerInch;
}

QVector<Piece> grown(const QVector<Piece> &pieces, double amount, QSize pageSize)
{
    // A zero or negative amount returns the pieces unchanged.
    if (amount <= 0)
        return pieces;
    // The grid's last column and row: their outer edges are the page's.
    int columns = 1;
    int rows = 1;
    for (const Piece &piece : pieces) {
        // The last column a piece reaches: column 2 spanning 2 ends at column 3.
        columns = std::max(columns, piece.column + piece.columnSpan - 1);
        rows = std::max(rows, piece.row + piece.rowSpan - 1);
    }
    const double width = pageSize.width();
    const double height = pageSize.height();

    QVector<Piece> result = pieces;
    for (Piece &piece : result) {
        const QRectF r = piece.rect;
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        double left = r.left();
        double top = r.top();
        double right = r.right();
        double bottom = r.bottom();
        // A cut line dragged off the page leaves its edge where it is.
        if (piece.column > 1 && left > 0)
            left = std::max(left - amount, 0.0);
        // The right edge grows only where another column lies beyond it, and never past the page's
        // width.
        if (piece.column + piece.columnSpan - 1 < columns && right < width)
            right = std::min(right + amount, width);
        if (piece.row > 1 && top > 0)
            top = std::max(top - amount, 0.0);
        if (piece.row + piece.rowSpan - 1 < rows && bottom < height)
            bottom = std::min(bottom + amount, height);
        piece.rect = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    return result;
}

} // namespace overlap
