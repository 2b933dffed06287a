/*
 * Carries out the canvas's edits on its line lists, pieces and history. Grids, deletions, joins
 * and whole-layout replacements push undo records through recordEdit, which empties the redo
 * stack. Undo and redo apply those records through cutlines::undo and cutlines::redo, or through
 * swapJoins for a join step. After a line change, recut rebuilds the sorted cuts and the pieces
 * and emits changed(). Steps that carried piece state go through restorePieces instead, which cuts
 * outside delete mode and then lays the joins and deleted flags back on. Selection indices are
 * clamped after any step that can shorten a list, and a zero image size means there is no page and
 * so no pieces.
 */
#include "editor/labeldraw.h"

#include "cutting/joins.h"
#include "cutting/pieces.h"
#include "editor/cutlinemodel.h"

labeldraw::labeldraw(QWidget *parent)
    : QLabel(parent)
{
    // The page image is the palette's window brush (set by the page view), so
    // the automatic background fill paints the page before the lines.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse tracking delivers move events with no button held, so mouseMoveEvent also sees plain
    // hovering.
    setMouseTracking(true);
}

void labeldraw::addVertical(float nX, float nY)
{
    // Here nX is the line's x and nY its length; no undo record is made, and recut emits
    // changed().
    appendLine(LineKind::Vertical, nX, nY);
    recut();
    update();
}

void labeldraw::addHorizontalLine(float nY, float nX)
{
    // Position comes first: nY is the line's y and nX how far it runs right.
    appendLine(LineKind::Horizontal, nY, nX);
    recut();
    update();
}

void labeldraw::appendLine(LineKind kind, float position, float length)
{
    // Any appended line makes the lines drawn again by painting.
    linesShown = true;
    // The fraction is taken against the display, so a vertical line at x 150 on a display 600 wide
    // gets 0.25.
    const CutLine line = kind == LineKind::Vertical ? cutlines::verticalLine(position, length, displayWidth)
                                                    : cutlines::horizontalLine(position, length, displayHeight);
    // During a drag the new line's fraction goes out before the line joins its list.
    if (dragging)
        emit updatePosition(line.fraction);
    (kind == LineKind::Vertical ? verticalLines : horizontalLines).append(line);
}

void labeldraw::addVerHor(float h, float v)
{
    // h lines are spread down the height and v across the width; with h 2 on a height of 300 the
    // spacing is 100, giving y 100 and 200.
    const QVector<float> ys = cutlines::gridPositions(h, displayHeight);
    const QVector<float> xs = cutlines::gridPositions(v, displayWidth);

    UndoRecord record;
    record.kind = LineKind::Grid;
    record.op = UndoOp::Add;
    record.horizontalCount = h;
    record.verticalCount = v;
    // The record holds only the counts: undo takes that many lines off the ends of both lists,
    // which is where the loops below put them.
    recordEdit(record);

    for (float y : ys)
        appendLine(LineKind::Horizontal, y, displayWidth);
    for (float x : xs)
        appendLine(LineKind::Vertical, x, displayHeight);
    recut();
    update();
}

void labeldraw::replaceLines(const QVector<float> &horizontal, const QVector<float> &vertical,
                             const QVector<QRect> &joins, const std::optional<OrderChange> &orderChange)
{
    // Keeps the current delete mode but names no deleted cell, so every piece of the new grid
    // stays, with the given joins.
    replaceAll(horizontal, vertical, PieceState{deleteMode, {}, joins}, orderChange);
}

void labeldraw::replaceLayout(const QVector<float> &horizontal, const QVector<float> &vertical,
                              const QVector<QPoint> &deleted)
{
    // Delete mode is on exactly when some cell is left out, and no joins are carried.
    replaceAll(horizontal, vertical, PieceState{!deleted.isEmpty(), deleted, {}});
}

void labeldraw::replaceAll(const QVector<float> &horizontal, const QVector<float> &vertical, const PieceState &after,
                           const std::optional<OrderChange> &orderChange)
{
    // Read before the lines change, since pieceState takes the joins and flags from the pieces the
    // old lines made.
    const PieceState before = pieceState();
    UndoRecord record
        = cutlines::replace({horizontalLines, verticalLines}, horizontal, vertical, displayWidth, displayHeight);
    record.piecesBefore = before;
    record.piecesAfter = after;
    record.orderChange = orderChange;
    recordEdit(record);
    linesShown = true;
    // Indices into the old lists name nothing in the new ones.
    selectedHorizontal = -1;
    selectedVertical = -1;
    restorePieces(after);
    update();
}

bool labeldraw::canUndo() const
{
    if (undoStack.isEmpty())
        return false;
    const std::optional<PieceState> &after = undoStack.last().piecesAfter;
    // For example, after replaceLayout leaves cells out, the top record's piecesAfter is in delete
    // mode, so undo stays allowed there, while a plain line delete record has no piecesAfter and
    // is refused.
    return !deleteMode || (after && after->deleteMode);
}

bool labeldraw::canRedo() const
{
    if (redoStack.isEmpty())
        return false;
    const std::optional<PieceState> &before = redoStack.last().undone.piecesBefore;
    return !deleteMode || (before && before->deleteMode);
}

PieceState labeldraw::pieceState() const
{
    // Deleted cells are gathered only in delete mode, so outside it the state names none, whatever
    // flags the pieces carry.
    PieceState state{deleteMode, {}, joins::of(pieces)};
    for (const Piece &piece : pieces) {
        if (deleteMode && piece.deleted)
            state.deleted.append(QPoint(piece.column, piece.row));
    }
    return state;
}

void labeldraw::restorePieces(const PieceState &state)
{
    // Cut out of delete mode first: the flags of the grid the lines made
    // before belong to no cell of the new one.
    deleteMode = false;
    rebuildCuts();
    // With no page there is nothing to cut; otherwise the grid is cut and its joins laid on with
    // delete mode still off.
    if (imageWidth == 0 && imageHeight == 0) {
        pieces.clear();
    } else {
        rebuildPieces();
        pieces::rejoin(pieces, verticalCuts, horizontalCuts, displayWidth, displayHeight, pieceOrder, false,
                       state.joins);
    }
    deleteMode = state.deleteMode;
    // A piece is flagged only when the state is in delete mode and names its cell.
    for (Piece &piece : pieces)
        piece.deleted = deleteMode && state.deleted.contains(QPoint(piece.column, piece.row));
    emit changed();
}

void labeldraw::delline()
{
    // Nothing is removed without a selection or while in delete mode.
    if ((selectedVertical == -1 && selectedHorizontal == -1) || deleteMode)
        return;

    // Both indices can be set at once, so selectionKind decides which list loses a line.
    if (selectedVertical != -1 && selectionKind == LineKind::Vertical) {
        const CutLine removed = verticalLines.takeAt(selectedVertical);
        selectedVertical = -1;
        update();
        // Undo appends the removed line at the end of its list, not back at its old index.
        recordEdit(cutlines::lineRecord(LineKind::Vertical, UndoOp::Delete, removed, displayWidth, displayHeight));
    } else if (selectedHorizontal != -1 && selectionKind == LineKind::Horizontal) {
        const CutLine removed = horizontalLines.takeAt(selectedHorizontal);
        selectedHorizontal = -1;
        update();
        recordEdit(cutlines::lineRecord(LineKind::Horizontal, UndoOp::Delete, removed, displayWidth, displayHeight));
    }
    recut();
    emit updateRecandLine();
}

void labeldraw::showNoPage()
{
    // This also empties both stacks, so no step from the previous page survives.
    dellineAll();
    pieces.clear();
    deleteMode = false;
    drawMode = DrawMode::None;
    // A zero image size is how recut and restorePieces recognise that there is no page.
    imageWidth = imageHeight = 0;
    displayWidth = displayHeight = 0;
    QPalette blank = palette();
    // The page is the window brush, so a white brush blanks the canvas.
    blank.setBrush(QPalette::All, QPalette::Window, Qt::white);
    setPalette(blank);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void labeldraw::dellineAll()
{
    horizontalLines.clear();
    verticalLines.clear();
    horizontalCuts.clear();
    verticalCuts.clear();
    // Clearing the lines voids every record, which refer to list ends and indices.
    undoStack.clear();
    redoStack.clear();
    selectedVertical = -1;
    selectedHorizontal = -1;
    setCursor(Qt::ArrowCursor);
    overLine = false;
    recut();
    update();
}

void labeldraw::recordEdit(const UndoRecord &record)
{
    undoStack.append(record);
    // Redo records assume the lists as their undo left them, so a new edit voids them.
    redoStack.clear();
}

void labeldraw::setJoins(const QVector<QRect> &joins)
{
    UndoRecord record;
    record.op = UndoOp::Join;
    record.joinsBefore = joins::of(pieces);
    record.joinGrid = gridSize();
    if (!swapJoins(record.joinsBefore, joins, record.joinGrid))
        return;
    record.joinsAfter = joins::of(pieces);
    // A request that leaves the joins as they were adds no undo step.
    if (record.joinsAfter != record.joinsBefore)
        recordEdit(record);
}

bool labeldraw::swapJoins(const QVector<QRect> &expected, const QVector<QRect> &wanted, QSize grid)
{
    // After a line edit or a page change the joins may be another grid's.
    if (grid != gridSize() || joins::of(pieces) != expected)
        return false;
    // Rejoins with the current delete mode, so deleted flags are kept.
    pieces::rejoin(pieces, verticalCuts, horizontalCuts, displayWidth, displayHeight, pieceOrder, deleteMode, wanted);
    // A join ends any run of move undos, so the next move undo starts again at the last line.
    moveUndoDepth = 0;
    emit changed();
    update();
    return true;
}

QSize labeldraw::gridSize() const
{
    // Vertical cuts give the columns and horizontal cuts the rows, each one fewer than its cut
    // count.
    return QSize(int(verticalCuts.size()) - 1, int(horizontalCuts.size()) - 1);
}

void labeldraw::backDeline()
{
    // Cleared first, so after a refused or order-free undo the window finds nothing to restore.
    orderPutBack.reset();
    if (undoStack.isEmpty())
        return;
    // The record is popped before it is tried: a refused undo drops it for good.
    const UndoRecord record = undoStack.takeLast();
    if (record.op == UndoOp::Join) {
        if (swapJoins(record.joinsAfter, record.joinsBefore, record.joinGrid))
            redoStack.append(RedoRecord{record, {}, {}, displayWidth, displayHeight, 0});
        return;
    }
    RedoRecord taken;
    const bool undone
        = cutlines::undo(record, {horizontalLines, verticalLines}, moveUndoDepth, displayWidth, displayHeight, &taken);
    if (undone)
        redoStack.append(taken);
    keepSelectionValid();
    if (undone && record.orderChange)
        orderPutBack = record.orderChange->before;
    // A step that carried piece state brings back its deleted cells and joins; any other just
    // recuts, which keeps deleted flags in delete mode.
    if (undone && record.piecesBefore)
        restorePieces(*record.piecesBefore);
    else
        recut();
    update();
}

void labeldraw::redo()
{
    orderPutBack.reset();
    if (redoStack.isEmpty())
        return;
    // As with undo, a redo that no longer fits the lists is dropped.
    const RedoRecord record = redoStack.takeLast();
    if (record.undone.op == UndoOp::Join) {
        const UndoRecord &join = record.undone;
        if (swapJoins(join.joinsBefore, join.joinsAfter, join.joinGrid))
            undoStack.append(join);
        return;
    }
    const bool redone
        = cutlines::redo(record, {horizontalLines, verticalLines}, moveUndoDepth, displayWidth, displayHeight);
    if (redone)
        undoStack.append(record.undone);
    keepSelectionValid();
    if (redone && record.undone.orderChange)
        orderPutBack = record.undone.orderChange->after;
    if (redone && record.undone.piecesAfter)
        restorePieces(*record.undone.piecesAfter);
    else
        recut();
    update();
}

void labeldraw::keepSelectionValid()
{
    // Undo and redo may remove the selected line; a selection must never
    // name a line that is not there.
    selectedHorizontal = cutlines::validIndex(selectedHorizontal, horizontalLines.size());
    // For example, index 3 on a list now 3 long becomes -1.
    selectedVertical = cutlines::validIndex(selectedVertical, verticalLines.size());
}

void labeldraw::zoomin()
{
    // Both zoom slots only lay the lines out again from their fractions, so displayWidth and
    // displayHeight must already hold the new size.
    relayoutLines();
}

void labeldraw::zoomout()
{
    relayoutLines();
}

void labeldraw::relayoutLines()
{
    cutlines::relayout({horizontalLines, verticalLines}, displayWidth, displayHeight);
    // Old pixel positions no longer match the lines, so the selection is dropped.
    selectedHorizontal = -1;
    selectedVertical = -1;
    recut();
    update();
}

void labeldraw::delrec()
{
    recut();
    // repaint paints at once, where update would queue the paint.
    repaint();
}

void labeldraw::loadPageLayout(const QVector<float> &hf, const QVector<float> &vf, QVector<Piece> &pcs)
{
    if (pcs.isEmpty())
        pcs.append(Piece{QRectF(0, 0, displayWidth, displayHeight)});
    horizontalLines.clear();
    verticalLines.clear();
    // Lines go in through appendLine, which makes no undo record, so the history is untouched.
    for (float f : hf)
        appendLine(LineKind::Horizontal, displayHeight * f, displayWidth);
    for (float f : vf)
        appendLine(LineKind::Vertical, displayWidth * f, displayHeight);
    // The plan's pieces were cut from these lines, with the page's deleted
    // flags: they are the page's as they stand.
    pieces = pcs;
    rebuildCuts();
    // The new page's lists may be shorter than the old one's.
    keepSelectionValid();
    update();
    emit changed();
    emit updateRecandLine();
}

void labeldraw::rebuildCuts()
{
    // The cuts come from the lines' fractions, not their pixel geometry.
    horizontalCuts = pieces::rebuildCuts(cutlines::fractions(horizontalLines));
    verticalCuts = pieces::rebuildCuts(cutlines::fractions(verticalLines));
}

void labeldraw::rebuildPieces()
{
    pieces::rebuildPieces(pieces, verticalCuts, horizontalCuts, displayWidth, displayHeight, pieceOrder, deleteMode);
}

void labeldraw::recut()
{
    rebuildCuts();
    // Without a page there is nothing to cut.
    if (imageWidth == 0 && imageHeight == 0)
        pieces.clear();
    else
        rebuildPieces();
    emit changed();
}

QVector<Piece> labeldraw::imagePieces() const
{
    // Rebuilt from the canvas's pieces in delete mode, whose flags follow
    // their cells; outside it every piece is kept, as on the canvas.
    QVector<Piece> measured = pieces;
    // Works on a copy against the image size instead of the display's, so the canvas's own pieces
    // stay in display pixels.
    pieces::rebuildPieces(measured, verticalCuts, horizontalCuts, imageWidth, imageHeight, pieceOrder, deleteMode);
    return measured;
}
