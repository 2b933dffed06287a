#pragma once

#include <QLineF>
#include <QVector>

// One cut line: its geometry in display pixels, for hit-testing, and its
// fraction of the page's displayed extent, which is what outlives a zoom or a
// page change. A placeholder line (cutting/pieces.h) lies outside the page.
struct CutLine
{
    QLineF line;
    float fraction = 0;
};

// The numbers are those the lines' undo records have always used.
enum class LineKind { None = 0, Horizontal = 1, Vertical = 2, Grid = 3 };
enum class UndoOp { Add = 1, Delete = 2, Move = 3, Replace = 4 };
// What a left click on the page draws.
enum class DrawMode { None = 0, Horizontal = 1, Vertical = 2 };

// One entry of the undo stack. Besides the display-pixel geometry it keeps the
// line's fraction and the display size it was recorded at, so that an undo
// after a zoom puts the line back at the same place on the page.
struct UndoRecord
{
    LineKind kind = LineKind::None;
    UndoOp op = UndoOp::Add;
    float horizontalCount = 0;
    float verticalCount = 0;
    QLineF line;
    float fraction = 0;
    float recordedWidth = 0;
    float recordedHeight = 0;
    // A replacement of every line (kind Grid, op Replace): the lines'
    // fractions before it, and after it.
    QVector<float> horizontalBefore;
    QVector<float> verticalBefore;
    QVector<float> horizontalAfter;
    QVector<float> verticalAfter;
};
