#include "cutting/pieces.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pieces {

QVector<float> rebuildCuts(const QVector<float> &fractions)
{
    QVector<float> cuts;
    cuts.reserve(fractions.size() + 2);
    cuts.append(0.0f);
    for (float fraction : fractions) {
        if (fraction != placeholderFraction && !std::isnan(fraction))
            cuts.append(fraction);
    }
    cuts.append(1.0f);
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

namespace {

QRectF cell(const QVector<float> &xs, const QVector<float> &ys, int column, int row, float width, float height)
{
    const double left = double(width * xs[column - 1]);
    const double top = double(height * ys[row - 1]);
    const double right = double(width * xs[column]);
    const double bottom = double(height * ys[row]);
    return QRectF(left, top, right - left, bottom - top);
}

// The flags of `old` carried over cell by cell. When the lines have changed
// the grid meanwhile (another number of cells, or a cell the old list does
// not have), the flags belong to no cell any more and every piece is kept.
void keepDeletedFlags(QVector<Piece> &rebuilt, const QVector<Piece> &old, int columns, int rows)
{
    if (old.size() != rebuilt.size())
        return;
    // -1 for a cell the old list has no piece for.
    QVector<int> flags(rebuilt.size(), -1);
    for (const Piece &piece : old) {
        if (piece.column < 1 || piece.column > columns || piece.row < 1 || piece.row > rows)
            return;
        flags[(piece.row - 1) * columns + piece.column - 1] = piece.deleted ? 1 : 0;
    }
    if (flags.contains(-1))
        return;
    for (Piece &piece : rebuilt)
        piece.deleted = flags[(piece.row - 1) * columns + piece.column - 1] == 1;
}

} // namespace

Order orderAt(int index)
{
    switch (index) {
    case 1:
        return Order::ColumnByColumn;
    case 2:
        return Order::RowByRowRightToLeft;
    case 3:
        return Order::ColumnByColumnRightToLeft;
    default:
        return Order::RowByRow;
    }
}

int indexOf(Order order)
{
    return int(order) - 1;
}

namespace {

const char *const orderNames[] = {"horizontal", "vertical", "rtl", "vertical-rtl"};

} // namespace

QString orderName(Order order)
{
    return QString::fromLatin1(orderNames[indexOf(order)]);
}

std::optional<Order> orderNamed(const QString &name)
{
    for (int index = 0; index < 4; ++index) {
        if (name == QLatin1String(orderNames[index]))
            return orderAt(index);
    }
    return std::nullopt;
}

void sortByOrder(QVector<Piece> &pieces, Order order)
{
    // The key that comes first, then the one within it: a row or a column,
    // counted from the left or from the right.
    auto key = [order](const Piece &piece) {
        switch (order) {
        case Order::ColumnByColumn:
            return std::pair(piece.column, piece.row);
        case Order::RowByRowRightToLeft:
            return std::pair(piece.row, -piece.column);
        case Order::ColumnByColumnRightToLeft:
            return std::pair(-piece.column, piece.row);
        case Order::RowByRow:
            break;
        }
        return std::pair(piece.row, piece.column);
    };
    std::stable_sort(pieces.begin(), pieces.end(), [&key](const Piece &a, const Piece &b) { return key(a) < key(b); });
}

void rebuildPieces(QVector<Piece> &pieces, const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts,
                   float displayWidth, float displayHeight, Order order, bool deleteMode)
{
    const int columns = std::max(int(verticalCuts.size()) - 1, 0);
    const int rows = std::max(int(horizontalCuts.size()) - 1, 0);
    QVector<Piece> rebuilt;
    rebuilt.reserve(columns * rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            rebuilt.append(Piece{cell(verticalCuts, horizontalCuts, c, r, displayWidth, displayHeight), false, c, r});
    sortByOrder(rebuilt, order);

    if (deleteMode)
        keepDeletedFlags(rebuilt, pieces, columns, rows);
    pieces = std::move(rebuilt);
}

QVector<int> pieceNumbers(const QVector<Piece> &pieces)
{
    QVector<int> numbers;
    numbers.reserve(pieces.size());
    int next = 1;
    for (const Piece &piece : pieces)
        numbers.append(!piece.deleted && piece.rect.width() >= 1.0 ? next++ : 0);
    return numbers;
}

int togglePieceAt(QVector<Piece> &pieces, const QPointF &point)
{
    for (int i = 0; i < pieces.size(); ++i) {
        Piece &piece = pieces[i];
        if (piece.rect.contains(point)) {
            piece.deleted = !piece.deleted;
            return i;
        }
    }
    return -1;
}

} // namespace pieces
