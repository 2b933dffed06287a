#pragma once

#include <QLineF>
#include <QRectF>
#include <QVector>

// One cut line: its geometry in display pixels, for hit-testing, and its
// fraction of the page's displayed extent, which is what outlives a zoom or a
// page change. A fraction of exactly -1 marks a placeholder line that lies
// outside the page and takes no part in cutting.
struct CutLine
{
    QLineF line;
    float fraction = 0;
};

constexpr float placeholderFraction = -1.0f;

enum LineKind { HorizontalKind = 1, VerticalKind = 2, GridKind = 3 };
enum UndoOp { AddOp = 1, DeleteOp = 2, MoveOp = 3 };

// One entry of the undo stack. Besides the display-pixel geometry it keeps the
// line's fraction and the display size it was recorded at, so that an undo
// after a zoom puts the line back at the same place on the page.
struct UndoRecord
{
    int kind = 0;
    int op = 0;
    float horizontalCount = 0;
    float verticalCount = 0;
    QLineF line;
    float fraction = 0;
    float recordedWidth = 0;
    float recordedHeight = 0;
};

// One cut piece: display pixels on the canvas, page-image pixels in the
// window's per-page store. `column` and `row` name its cell of the page's grid
// (from 1); they tie the deleted flag to the region of the page, whatever
// order the pieces are listed in.
struct Piece
{
    QRectF rect;
    int deleted = 0;
    int column = 1;
    int row = 1;
};

inline bool operator==(const Piece &a, const Piece &b)
{
    return a.rect == b.rect && a.deleted == b.deleted;
}
