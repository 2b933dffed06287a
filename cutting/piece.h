#pragma once

#include <QRectF>

// One cut piece: display pixels on the canvas, page-image pixels in the cut
// plan. `column` and `row` name its cell of the page's grid (from 1); they tie
// the deleted flag to the region of the page, whatever order the pieces are
// listed in.
struct Piece
{
    QRectF rect;
    bool deleted = false;
    int column = 1;
    int row = 1;
};

inline bool operator==(const Piece &a, const Piece &b)
{
    return a.rect == b.rect && a.deleted == b.deleted;
}
