#include "editor/labeldraw.h"

#include "cutting/joins.h"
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

namespace {

// The stretches of a line at `fraction` that still separate two pieces, as
// fractions along it: all of it on a page without joined pieces.
QVector<std::pair<double, double>> drawnSpans(Qt::Orientation line, float fraction, const QVector<float> &across,
                                              const QVector<float> &along, const QVector<QRect> &joined)
{
    if (joined.isEmpty())
        return {{0.0, 1.0}};
    return joins::separatingSpans(line, fraction, across, along, joined);
}

} // namespace

void labeldraw::drawLines(QPainter &painter, const QRect &dirty)
{
    const QPen normalPen(lineRed, 1, Qt::SolidLine);
    const QPen selectedPen(Qt::black, 1, Qt::DotLine);
    const QVector<QRect> joined = joins::of(pieces);
    // Drawn from the fractions, not the stored geometry, so the lines show
    // exactly the values the pieces are cut at; through a joined piece a line
    // cuts nothing and is not drawn.
    for (int i = 0; i < horizontalLines.size(); ++i) {
        const float fraction = horizontalLines[i].fraction;
        const double y = double(displayHeight) * fraction;
        if (y < dirty.top() - 1 || y > dirty.bottom() + 1)
            continue;
        const bool selected = i == selectedHorizontal && (dragging || selectionKind == LineKind::Horizontal);
        painter.setPen(selected ? selectedPen : normalPen);
        for (const auto &[from, to] : drawnSpans(Qt::Horizontal, fraction, horizontalCuts, verticalCuts, joined))
            painter.drawLine(QLineF(displayWidth * from, y, displayWidth * to, y));
    }
    for (int i = 0; i < verticalLines.size(); ++i) {
        const float fraction = verticalLines[i].fraction;
        const double x = double(displayWidth) * fraction;
        if (x < dirty.left() - 1 || x > dirty.right() + 1)
            continue;
        const bool selected = i == selectedVertical && (dragging || selectionKind == LineKind::Vertical);
        painter.setPen(selected ? selectedPen : normalPen);
        for (const auto &[from, to] : drawnSpans(Qt::Vertical, fraction, verticalCuts, horizontalCuts, joined))
            painter.drawLine(QLineF(x, displayHeight * from, x, displayHeight * to));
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
    const QVector<QRect> joined = joins::of(pieces);
    // Lines on the page edge or off it cut nothing, so nothing overlaps there;
    // nor inside a joined piece.
    for (const CutLine &line : std::as_const(horizontalLines)) {
        if (line.fraction > 0 && line.fraction < 1) {
            const double y = double(displayHeight) * line.fraction;
            for (const auto &[from, to] :
                 drawnSpans(Qt::Horizontal, line.fraction, horizontalCuts, verticalCuts, joined)) {
                const QRectF stretch(displayWidth * from, y - down, displayWidth * (to - from), 2 * down);
                painter.fillRect(stretch.intersected(page), band);
            }
        }
    }
    for (const CutLine &line : std::as_const(verticalLines)) {
        if (line.fraction > 0 && line.fraction < 1) {
            const double x = double(displayWidth) * line.fraction;
            for (const auto &[from, to] :
                 drawnSpans(Qt::Vertical, line.fraction, verticalCuts, horizontalCuts, joined)) {
                const QRectF stretch(x - across, displayHeight * from, 2 * across, displayHeight * (to - from));
                painter.fillRect(stretch.intersected(page), band);
            }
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
