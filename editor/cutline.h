#pragma once

#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include "cutting/pieces.h"

#include <optional>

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
enum class UndoOp { Add = 1, Delete = 2, Move = 3, Replace = 4, Join = 5 };
// What a left click on the page draws.
enum class DrawMode { None = 0, Horizontal = 1, Vertical = 2 };

// How a page's grid makes pieces: its delete mode, the cells (column, row,
// from 1) of the pieces deleted in it, and its joins (rectangles of cells).
struct PieceState
{
    bool deleteMode = false;
    QVector<QPoint> deleted;
    QVector<QRect> joins;
};

// A page's order as the plan keeps it: one chosen for the page, or the
// document's, which it follows.
struct PageOrder
{
    bool chosen = false;
    pieces::Order order = pieces::Order::RowByRow;
};

// A page's order before and after a step that set it.
struct OrderChange
{
    PageOrder before;
    PageOrder after;
};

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
    // A join or a split (op Join, kind None): the page's joins before and
    // after it, on a grid of joinGrid columns x rows.
    QVector<QRect> joinsBefore;
    QVector<QRect> joinsAfter;
    QSize joinGrid;
    // A replacement of every line by a trim or a suggestion: the pieces it
    // joined or left out, and those before it. Undo and redo put them back
    // with the lines, in delete mode too where the step left the page in it.
    std::optional<PieceState> piecesBefore;
    std::optional<PieceState> piecesAfter;
    // A suggestion that set the page's order. The plan keeps the order:
    // undo and redo hand it back to the window (labeldraw::orderPutBack).
    std::optional<OrderChange> orderChange;
};

// One entry of the redo stack: the record an undo took back, and what that
// undo took away, so that redo can put it there again. Like undo, redo acts
// on the ends of the lists of the page on screen.
struct RedoRecord
{
    UndoRecord undone;
    // The lines an undone add or grid took off the ends of the lists, in
    // list order; for an undone move, the one line it put back in place of.
    QVector<CutLine> horizontalTaken;
    QVector<CutLine> verticalTaken;
    // The display size the taken lines' geometry is in: after a zoom they are
    // laid out again from their fractions.
    float displayWidth = 0;
    float displayHeight = 0;
    // The count of move undos in a row before this undo.
    int moveUndoDepth = 0;
};
