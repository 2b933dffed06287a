#pragma once

#include "editor/cutline.h"

#include <QVector>

// The rules of the canvas's line lists, as plain functions on the lists the
// canvas owns. The canvas adds the repaint and the signals around them.
namespace cutlines {

// A vertical line at x running down `length` pixels; a horizontal line at y
// running right `length` pixels. The fraction is taken against the display.
CutLine verticalLine(float x, float length, float displayWidth);
CutLine horizontalLine(float y, float length, float displayHeight);

// The positions of an evenly spaced grid of `count` lines over `extent`
// pixels. The spacing is computed in single precision before any line is
// placed and the loop compares floats, as the grid tool always has, so a
// count of 2.5 gives 3 lines and a count of 0 or less gives none.
QVector<float> gridPositions(float count, float extent);

// The record that undoes adding or deleting `line` of the given kind, or
// moving it away from where it is now.
UndoRecord lineRecord(LineKind kind, UndoOp op, const CutLine &line, float displayWidth, float displayHeight);

struct LineLists
{
    QVector<CutLine> &horizontal;
    QVector<CutLine> &vertical;
};

// Puts lines at the given fractions in place of every line of the lists, and
// returns the record that takes the replacement back.
UndoRecord replace(LineLists lists, const QVector<float> &horizontal, const QVector<float> &vertical,
                   float displayWidth, float displayHeight);

// Undoes one record against the lists. Returns false, touching nothing, when
// a list is shorter than the record expects (edits, a page change or a grid
// undo can shorten it), or, for a replacement, when the lists no longer hold
// the lines it put there: the record is then dropped. moveUndoDepth counts the
// move records undone in a row, which reach back from the end of the list.
// On success `redo`, when given, receives what takes the undo back.
bool undo(const UndoRecord &record, LineLists lists, int &moveUndoDepth, float displayWidth, float displayHeight,
          RedoRecord *redo = nullptr);

// Takes an undo back against the lists, by the rules undo follows: an undone
// add or grid appends its lines again, an undone delete takes the last line
// of its list away, an undone move puts its line back where the move undo
// found it, an undone replacement lays its lines out again. Returns false,
// touching nothing, where undo would have: the record is then dropped.
bool redo(const RedoRecord &record, LineLists lists, int &moveUndoDepth, float displayWidth, float displayHeight);

// Lays every line out again from its fraction for a new display size.
void relayout(LineLists lists, float displayWidth, float displayHeight);

// Every line's fraction, in list order, placeholders included.
QVector<float> fractions(const QVector<CutLine> &lines);

// -1 when the index no longer names an element of a list of `size` elements.
int validIndex(int index, int size);

} // namespace cutlines
