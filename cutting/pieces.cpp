#include "cutting/pieces.h"

#include <algorithm>
#include <cmath>

namespace pieces {

QVector<float> rebuildCuts(const QVector<CutLine> &lines)
{
    QVector<float> cuts;
    cuts.reserve(lines.size() + 2);
    cuts.append(0.0f);
    for (const CutLine &line : lines) {
        if (line.fraction != placeholderFraction && !std::isnan(line.fraction))
            cuts.append(line.fraction);
    }
    cuts.append(1.0f);
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

namespace {

QRectF cell(const QVector<float> &xs, const QVector<float> &ys, int column, int row, float width,
            float height)
{
    const double left = double(width * xs[column - 1]);
    const double top = double(height * ys[row - 1]);
    const double right = double(width * xs[column]);
    const double bottom = double(height * ys[row]);
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace

void rebuildPieces(QVector<Piece> &pieces, const QVector<float> &verticalCuts,
                   const QVector<float> &horizontalCuts, float displayWidth, float displayHeight,
                   int order, bool deleteMode)
{
    const int columns = verticalCuts.size() - 1;
    const int rows = horizontalCuts.size() - 1;
    const int cells = std::max(columns, 0) * std::max(rows, 0);
    const bool refreshInPlace = deleteMode && pieces.size() == cells;
    if (!refreshInPlace) {
        pieces.clear();
        pieces.reserve(cells);
    }

    int k = 0;
    auto visit = [&](int column, int row) {
        const QRectF rect = cell(verticalCuts, horizontalCuts, column, row, displayWidth, displayHeight);
        if (refreshInPlace)
            pieces[k].rect = rect;
        else
            pieces.append(Piece{rect, 0});
        ++k;
    };

    if (order == ColumnByColumn) {
        for (int c = 1; c <= columns; ++c)
            for (int r = 1; r <= rows; ++r)
                visit(c, r);
    } else {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c)
                visit(c, r);
    }
}

QVector<int> pieceNumbers(const QVector<Piece> &pieces)
{
    QVector<int> numbers;
    numbers.reserve(pieces.size());
    int next = 1;
    for (const Piece &piece : pieces)
        numbers.append(piece.deleted == 0 && piece.rect.width() >= 1.0 ? next++ : 0);
    return numbers;
}

int togglePieceAt(QVector<Piece> &pieces, const QPointF &point)
{
    for (int i = 0; i < pieces.size(); ++i) {
        Piece &piece = pieces[i];
        if ((piece.deleted == 0 || piece.deleted == 1) && piece.rect.contains(point)) {
            piece.deleted = 1 - piece.deleted;
            return i;
        }
    }
    return -1;
}

} // namespace pieces
