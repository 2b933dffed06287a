#include "editor/labeldraw.h"

#include "cutting/pieces.h"
#include "editor/piecemarks.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

const QColor lineRed(255, 0, 0, 255);

} // namespace

// The page image itself is the palette's window brush, painted by the
// automatic background fill before this runs.
void labeldraw::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (imageWidth == 0 && imageHeight == 0)
        return;

    QPainter painter(this);
    if (linesShown) {
        drawOverlapBands(painter);
        drawLines(painter, event->rect());
        emit updateMainButton(!horizontalLines.isEmpty() && !verticalLines.isEmpty());
        emit updateRecandLine();
    }
    // The pieces were cut by the edit that is shown; this paint only echoes
    // the report the piece computation has always given.
    emit updateRecandLine();
    drawPieceMarks(painter, event->rect());
}

void labeldraw::drawLines(QPainter &painter, const QRect &dirty)
{
    const QPen normalPen(lineRed, 1, Qt::SolidLine);
    const QPen selectedPen(Qt::black, 1, Qt::DotLine);
    // Drawn from the fractions, not the stored geometry, so the lines show
    // exactly the values the pieces are cut at.
    for (int i = 0; i < horizontalLines.size(); ++i) {
        const double y = double(displayHeight) * horizontalLines[i].fraction;
        if (y < dirty.top() - 1 || y > dirty.bottom() + 1)
            continue;
        const bool selected = i == selectedHorizontal && (dragging || selectionKind == LineKind::Horizontal);
        painter.setPen(selected ? selectedPen : normalPen);
        painter.drawLine(QLineF(0, y, displayWidth, y));
    }
    for (int i = 0; i < verticalLines.size(); ++i) {
        const double x = double(displayWidth) * verticalLines[i].fraction;
        if (x < dirty.left() - 1 || x > dirty.right() + 1)
            continue;
        const bool selected = i == selectedVertical && (dragging || selectionKind == LineKind::Vertical);
        painter.setPen(selected ? selectedPen : normalPen);
        painter.drawLine(QLineF(x, 0, x, displayHeight));
    }
}

void labeldraw::drawOverlapBands(QPainter &painter)
{
    if (!(overlap > 0) || imageWidth <= 0 || imageHeight <= 0)
        return;
    const QColor band(255, 0, 0, 40);
    const double across = double(overlap) * displayWidth / imageWidth;
    const double down = double(overlap) * displayHeight / imageHeight;
    const QRectF page(0, 0, displayWidth, displayHeight);
    // Lines on the page edge or off it cut nothing, so nothing overlaps there.
    for (const CutLine &line : std::as_const(horizontalLines)) {
        if (line.fraction > 0 && line.fraction < 1) {
            const double y = double(displayHeight) * line.fraction;
            painter.fillRect(QRectF(0, y - down, displayWidth, 2 * down).intersected(page), band);
        }
    }
    for (const CutLine &line : std::as_const(verticalLines)) {
        if (line.fraction > 0 && line.fraction < 1) {
            const double x = double(displayWidth) * line.fraction;
            painter.fillRect(QRectF(x - across, 0, 2 * across, displayHeight).intersected(page), band);
        }
    }
}

void labeldraw::drawPieceMarks(QPainter &painter, const QRect &dirty)
{
    const QVector<int> numbers = pieces::pieceNumbers(pieces);
    const QRectF reach = QRectF(dirty).adjusted(-1, -1, 1, 1);

    // In list order, so that where marks overlap the later piece's is on top.
    for (int i = 0; i < pieces.size(); ++i) {
        const QRectF rect = pieces[i].rect;
        if (pieces[i].deleted) {
            const QRectF mark = piecemarks::deletedMark(rect);
            if (reach.intersects(rect.normalized()) || reach.intersects(mark))
                m_markPainter.drawDeleted(painter, rect, mark);
        } else if (numbers[i] > 0) {
            const QRectF disk = piecemarks::numberDisk(rect);
            if (reach.intersects(disk))
                m_markPainter.drawNumber(painter, disk, numbers[i]);
        }
    }
}
