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
