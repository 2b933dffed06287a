#pragma once

#include <QRect>
#include <QRectF>

// One cut piece: display pixels on the canvas, page-image pixels in the cut
// plan. `column` and `row` name its first cell of the page's grid (from 1),
// the top-left one; a joined piece covers `columnSpan` x `rowSpan` cells from
// there, a plain piece one. The cells tie the deleted flag and the join to
// the region of the page, whatever order the pieces are listed in.
struct Piece
{
    QRectF rect;
    bool deleted = false;
    int column = 1;
    int row = 1;
    int columnSpan = 1;
    int rowSpan = 1;

    // The cells it covers: x the column, y the row.
    QRect cells() const
    {
        return QRect(column, row, columnSpan, rowSpan);
    }
    bool isJoined() const
    {
        return columnSpan > 1 || rowSpan > 1;
    }
};

inline bool operator==(const Piece &a, const Piece &b)
{
    return a.rect == b.rect && a.deleted == b.deleted;
}
