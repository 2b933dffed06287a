#include "editor/labeldraw.h"

#include "cutting/joins.h"
#include "cutting/pieces.h"
#include "editor/cutlinemodel.h"
#include "editor/hittest.h"
#include "editor/piecemarks.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <utility>

void labeldraw::mousePressEvent(QMouseEvent *event)
{
    // The hints only say where to click; the first click makes them redundant.
    delete verticalHint;
    verticalHint = nullptr;
    delete horizontalHint;
    horizontalHint = nullptr;

    const QPointF point = event->position();

    // In join mode a press off the lines picks the piece the join starts at;
    // the release says where it ends.
    if (joinMode && !overLine) {
        const int index = pieces::pieceAt(pieces, point);
        m_joinPress = index >= 0 ? pieces[index].cells() : QRect();
        return;
    }

    // In delete-pieces mode a press off the lines, with any button, toggles the
    // piece under the pointer; a press on a line is still line handling.
    if (deleteMode && !overLine) {
        pieces::togglePieceAt(pieces, point.toPoint());
        emit changed();
        emit updateRecandLine();
        update();
        return;
    }

    if (event->button() == Qt::RightButton) {
        runLineMenu();
        update();
        return;
    }

    // overLine comes from the last move, not from this press: a second press
    // at the same place (a double-click) adds a second line there.
    const bool drawing = drawMode == DrawMode::Horizontal || drawMode == DrawMode::Vertical;
    if (event->button() == Qt::LeftButton && drawing && !overLine) {
        selectedHorizontal = -1;
        selectedVertical = -1;
        if (drawMode == DrawMode::Horizontal) {
            addHorizontalLine(point.y(), displayWidth);
            recordEdit(cutlines::lineRecord(LineKind::Horizontal, UndoOp::Add, horizontalLines.last(), displayWidth,
                                            displayHeight));
        } else {
            addVertical(point.x(), displayHeight);
            recordEdit(cutlines::lineRecord(LineKind::Vertical, UndoOp::Add, verticalLines.last(), displayWidth,
                                            displayHeight));
        }
        update();
        return;
    }

    if (overLine)
        pickLineAt(point);
    else
        update();
}

void labeldraw::pickLineAt(const QPointF &point)
{
    const hittest::Hit hit = hittest::lineAt(horizontalLines, verticalLines, point);
    selectedHorizontal = -1;
    selectedVertical = -1;
    if (hit.kind == LineKind::None) {
        update();
        return;
    }
    selectionKind = hit.kind;
    if (hit.kind == LineKind::Horizontal)
        selectedHorizontal = hit.index;
    else
        selectedVertical = hit.index;
    buttonDown = true;
    update();
    const QVector<CutLine> &lines = hit.kind == LineKind::Horizontal ? horizontalLines : verticalLines;
    emit updatePosition(lines[hit.index].fraction);
}

void labeldraw::runLineMenu()
{
    // Nothing is picked by the right press: "DELETE" acts on the line an
    // earlier left press selected.
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("DELETE")), &QAction::triggered, this, &labeldraw::delline);
    connect(menu.addAction(QStringLiteral("DELETE ALL")), &QAction::triggered, this, &labeldraw::dellineAll);
    menu.exec(QCursor::pos());
}

void labeldraw::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    // The hover test comes first, also during a drag, so the dragged line
    // stays put while the pointer is within reach of any line, its own too.
    const hittest::Hit hit = hittest::lineAt(horizontalLines, verticalLines, point);
    overLine = hit.kind != LineKind::None;
    if (overLine) {
        setCursor(hit.kind == LineKind::Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
        return;
    }
    setCursor(Qt::ArrowCursor);
    if (buttonDown)
        dragSelectedLineTo(point);
}

void labeldraw::dragSelectedLineTo(const QPointF &point)
{
    const bool vertical = selectedVertical != -1;
    if (!vertical && selectedHorizontal == -1)
        return;
    const LineKind kind = vertical ? LineKind::Vertical : LineKind::Horizontal;
    QVector<CutLine> &lines = vertical ? verticalLines : horizontalLines;
    int &selected = vertical ? selectedVertical : selectedHorizontal;
    (vertical ? selectedHorizontal : selectedVertical) = -1;
    setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);

    const QVector<Piece> piecesBefore = pieces;
    QRegion changed = selectedLineBand();

    // One record for the whole drag, holding the line where the drag found it.
    if (!dragging)
        recordEdit(cutlines::lineRecord(kind, UndoOp::Move, lines[selected], displayWidth, displayHeight));
    // The moved line goes to the end of its list, where a move undo looks.
    lines.removeAt(selected);
    appendLine(kind, vertical ? point.x() : point.y(), vertical ? displayHeight : displayWidth);
    selected = lines.size() - 1;
    dragging = true;
    recut();

    // Only the line's old and new places and the marks of the pieces it
    // reshaped are painted again: a full repaint of a dense grid per pointer
    // step would make the drag stutter.
    changed += selectedLineBand();
    changed += piecemarks::changedMarks(piecesBefore, pieces);
    update(changed);
}

void labeldraw::joinOnRelease(const QRect &pressed, const QPointF &point)
{
    const int index = pieces::pieceAt(pieces, point);
    if (index < 0)
        return;
    const Piece &released = pieces[index];
    const QVector<QRect> now = joins::of(pieces);
    if (released.cells() != pressed)
        setJoins(joins::joined(now, pressed, released.cells()));
    else if (released.isJoined())
        setJoins(joins::split(now, pressed.topLeft()));
}

void labeldraw::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_joinPress.isNull()) {
        joinOnRelease(std::exchange(m_joinPress, QRect()), event->position());
        emit updateRecandLine();
        return;
    }
    buttonDown = false;
    if (dragging) {
        dragging = false;
        // The line was drawn dotted while it moved; it goes back to red.
        const QRegion band = selectedLineBand();
        selectedHorizontal = -1;
        selectedVertical = -1;
        update(band);
    }
    emit updateRecandLine();
}

QRegion labeldraw::selectedLineBand() const
{
    // The overlap band on either side of the line moves with it.
    auto reach = [this](float display, float image) {
        return overlap > 0 && image > 0 ? int(std::ceil(double(overlap) * display / image)) : 0;
    };
    if (selectedVertical >= 0 && selectedVertical < verticalLines.size()) {
        const int band = reach(displayWidth, imageWidth);
        return piecemarks::lineBand(LineKind::Vertical, verticalLines[selectedVertical].fraction, displayWidth,
                                    displayHeight)
            .adjusted(-band, 0, band, 0);
    }
    if (selectedHorizontal >= 0 && selectedHorizontal < horizontalLines.size()) {
        const int band = reach(displayHeight, imageHeight);
        return piecemarks::lineBand(LineKind::Horizontal, horizontalLines[selectedHorizontal].fraction, displayWidth,
                                    displayHeight)
            .adjusted(0, -band, 0, band);
    }
    return QRegion();
}
