#include "editor/cutlinemodel.h"

#include <algorithm>
#include <cmath>

namespace cutlines {

CutLine verticalLine(float x, float length, float displayWidth)
{
    return CutLine{QLineF(x, 0, x, length), x / displayWidth};
}

CutLine horizontalLine(float y, float length, float displayHeight)
{
    return CutLine{QLineF(0, y, length, y), y / displayHeight};
}

QVector<float> gridPositions(float count, float extent)
{
    QVector<float> positions;
    const float spacing = extent / (count + 1);
    if (!(count > 0))
        return positions;
    for (int i = 1;; ++i) {
        positions.append(i * spacing);
        if (!(count > i))
            break;
    }
    return positions;
}

UndoRecord lineRecord(LineKind kind, UndoOp op, const CutLine &line, float displayWidth, float displayHeight)
{
    UndoRecord record;
    record.kind = kind;
    record.op = op;
    record.line = line.line;
    record.fraction = line.fraction;
    record.recordedWidth = displayWidth;
    record.recordedHeight = displayHeight;
    return record;
}

namespace {

// The line a delete or move record brings back. At the display size it was
// recorded at, that is the recorded geometry with its fraction recomputed from
// it; after a zoom the line is laid out from the recorded fraction instead.
CutLine restoredLine(const UndoRecord &record, float displayWidth, float displayHeight)
{
    const bool sameSize = record.recordedWidth == displayWidth && record.recordedHeight == displayHeight;
    if (record.kind == LineKind::Horizontal) {
        if (sameSize)
            return CutLine{record.line, float(record.line.y1()) / displayHeight};
        const float y = record.fraction * displayHeight;
        return CutLine{QLineF(0, y, displayWidth, y), record.fraction};
    }
    if (sameSize)
        return CutLine{record.line, float(record.line.x1()) / displayWidth};
    const float x = record.fraction * displayWidth;
    return CutLine{QLineF(x, 0, x, displayHeight), record.fraction};
}

// The lines at `fractions` laid out for the display, in the way a page's
// stored lines are loaded.
void layOut(LineLists lists, const QVector<float> &horizontal, const QVector<float> &vertical, float displayWidth,
            float displayHeight)
{
    lists.horizontal.clear();
    lists.vertical.clear();
    // Each line keeps the fraction it was given: back from display pixels it
    // could come out a bit off, and a page laid out on screen would be cut a
    // hair apart from the same layout laid over a page that is not.
    for (float f : horizontal) {
        lists.horizontal.append(horizontalLine(displayHeight * f, displayWidth, displayHeight));
        lists.horizontal.last().fraction = f;
    }
    for (float f : vertical) {
        lists.vertical.append(verticalLine(displayWidth * f, displayHeight, displayWidth));
        lists.vertical.last().fraction = f;
    }
}

// Whether two sets of fractions are the same lines, in whatever order: a drag
// moves its line to the end of the list, and its undo puts the line back
// through display pixels.
bool sameLines(QVector<float> a, QVector<float> b)
{
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (int i = 0; i < a.size(); ++i) {
        if (!(std::abs(a[i] - b[i]) <= 1e-4f))
            return false;
    }
    return true;
}

QVector<CutLine> *listOf(LineKind kind, LineLists lists)
{
    if (kind == LineKind::Horizontal)
        return &lists.horizontal;
    if (kind == LineKind::Vertical)
        return &lists.vertical;
    return nullptr;
}

// Lines a redo puts back: as they were taken at the display size of the undo,
// laid out again from their fractions after a zoom.
QVector<CutLine> laidOut(QVector<CutLine> lines, LineKind kind, const RedoRecord &record, float displayWidth,
                         float displayHeight)
{
    if (record.displayWidth == displayWidth && record.displayHeight == displayHeight)
        return lines;
    QVector<CutLine> none;
    relayout(kind == LineKind::Horizontal ? LineLists{lines, none} : LineLists{none, lines}, displayWidth,
             displayHeight);
    return lines;
}

int gridLineCount(float count)
{
    // The grid removal runs the same float loop as the grid's addition.
    int n = 0;
    if (count > 0) {
        for (int i = 1;; ++i) {
            ++n;
            if (!(count > i))
                break;
        }
    }
    return n;
}

} // namespace

UndoRecord replace(LineLists lists, const QVector<float> &horizontal, const QVector<float> &vertical,
                   float displayWidth, float displayHeight)
{
    UndoRecord record;
    record.kind = LineKind::Grid;
    record.op = UndoOp::Replace;
    record.horizontalBefore = fractions(lists.horizontal);
    record.verticalBefore = fractions(lists.vertical);
    layOut(lists, horizontal, vertical, displayWidth, displayHeight);
    record.horizontalAfter = fractions(lists.horizontal);
    record.verticalAfter = fractions(lists.vertical);
    record.recordedWidth = displayWidth;
    record.recordedHeight = displayHeight;
    return record;
}

bool undo(const UndoRecord &record, LineLists lists, int &moveUndoDepth, float displayWidth, float displayHeight,
          RedoRecord *redo)
{
    RedoRecord taken{record, {}, {}, displayWidth, displayHeight, moveUndoDepth};
    QVector<CutLine> *list = listOf(record.kind, lists);
    QVector<CutLine> *takenList = record.kind == LineKind::Horizontal ? &taken.horizontalTaken : &taken.verticalTaken;

    switch (record.op) {
    case UndoOp::Add:
        if (record.kind == LineKind::Grid) {
            const int horizontal = gridLineCount(record.horizontalCount);
            const int vertical = gridLineCount(record.verticalCount);
            if (lists.horizontal.size() < horizontal || lists.vertical.size() < vertical)
                return false;
            taken.horizontalTaken = lists.horizontal.mid(lists.horizontal.size() - horizontal);
            taken.verticalTaken = lists.vertical.mid(lists.vertical.size() - vertical);
            lists.horizontal.resize(lists.horizontal.size() - horizontal);
            lists.vertical.resize(lists.vertical.size() - vertical);
        } else {
            if (!list || list->isEmpty())
                return false;
            takenList->append(list->takeLast());
        }
        moveUndoDepth = 0;
        break;
    case UndoOp::Delete:
        if (!list)
            return false;
        list->append(restoredLine(record, displayWidth, displayHeight));
        moveUndoDepth = 0;
        break;
    case UndoOp::Move: {
        if (!list)
            return false;
        const int index = list->size() - 1 - moveUndoDepth;
        if (index < 0)
            return false;
        takenList->append(list->at(index));
        (*list)[index] = restoredLine(record, displayWidth, displayHeight);
        moveUndoDepth = std::min(moveUndoDepth + 1, 2);
        break;
    }
    case UndoOp::Replace:
        // After a page change the lists are another page's: leave them be.
        if (!sameLines(fractions(lists.horizontal), record.horizontalAfter)
            || !sameLines(fractions(lists.vertical), record.verticalAfter))
            return false;
        layOut(lists, record.horizontalBefore, record.verticalBefore, displayWidth, displayHeight);
        moveUndoDepth = 0;
        break;
    default:
        return false;
    }
    if (redo)
        *redo = taken;
    return true;
}

bool redo(const RedoRecord &record, LineLists lists, int &moveUndoDepth, float displayWidth, float displayHeight)
{
    const UndoRecord &undone = record.undone;
    QVector<CutLine> *list = listOf(undone.kind, lists);
    const QVector<CutLine> &taken = undone.kind == LineKind::Horizontal ? record.horizontalTaken : record.verticalTaken;

    switch (undone.op) {
    case UndoOp::Add:
        lists.horizontal += laidOut(record.horizontalTaken, LineKind::Horizontal, record, displayWidth, displayHeight);
        lists.vertical += laidOut(record.verticalTaken, LineKind::Vertical, record, displayWidth, displayHeight);
        break;
    case UndoOp::Delete:
        if (!list || list->isEmpty())
            return false;
        list->removeLast();
        break;
    case UndoOp::Move: {
        const int index = list ? list->size() - 1 - record.moveUndoDepth : -1;
        if (index < 0 || taken.isEmpty())
            return false;
        (*list)[index] = laidOut(taken, undone.kind, record, displayWidth, displayHeight).first();
        break;
    }
    case UndoOp::Replace:
        if (!sameLines(fractions(lists.horizontal), undone.horizontalBefore)
            || !sameLines(fractions(lists.vertical), undone.verticalBefore))
            return false;
        layOut(lists, undone.horizontalAfter, undone.verticalAfter, displayWidth, displayHeight);
        break;
    default:
        return false;
    }
    moveUndoDepth = record.moveUndoDepth;
    return true;
}

void relayout(LineLists lists, float displayWidth, float displayHeight)
{
    for (CutLine &line : lists.horizontal) {
        const double y = line.fraction * displayHeight;
        line.line = QLineF(0, y, displayWidth, y);
    }
    for (CutLine &line : lists.vertical) {
        const double x = line.fraction * displayWidth;
        line.line = QLineF(x, 0, x, displayHeight);
    }
}

int validIndex(int index, int size)
{
    return index >= 0 && index < size ? index : -1;
}

QVector<float> fractions(const QVector<CutLine> &lines)
{
    QVector<float> result;
    result.reserve(lines.size());
    for (const CutLine &line : lines)
        result.append(line.fraction);
    return result;
}

} // namespace cutlines
