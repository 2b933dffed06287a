/*
 * Builds a page's pieces from its line fractions and keeps joins and deleted flags when the grid
 * is rebuilt. `rebuildCuts` turns fractions into sorted cuts framed by 0 and 1; `cutGrid` makes
 * one piece per cell or per join from those cuts, and `sortByOrder` lists them in one of four
 * reading orders. `rebuildPieces` and `rejoin` replace the canvas's pieces, matching old and new
 * pieces by their cells rather than by list position. The remaining functions number pieces and
 * find or toggle the piece under a point.
 */
#include "cutting/pieces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace pieces {

QVector<float> rebuildCuts(const QVector<float> &fractions)
{
    QVector<float> cuts;
    // Two slots more than the fractions, for the frame at 0 and 1; placeholder and NaN fractions
    // are skipped, so fractions {0.7, 0.3} give cuts {0, 0.3, 0.7, 1}, and repeated fractions stay
    // and make a cell of no width.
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

QRectF area(const QVector<float> &xs, const QVector<float> &ys, const QRect &cells, float width, float height)
{
    // Cells count from 1 and cell c spans cuts c − 1 .. c; QRect::right() is left + width − 1, so
    // it indexes the far cut. With cells (2, 1) two wide, cuts {0, 0.25, 0.5, 1} and width 200,
    // left is 50 and right 200.
    const double left = double(width * xs[cells.left() - 1]);
    const double top = double(height * ys[cells.top() - 1]);
    const double right = double(width * xs[cells.right()]);
    const double bottom = double(height * ys[cells.bottom()]);
    return QRectF(left, top, right - left, bottom - top);
}

// Whether `pieces` cover a grid of columns x rows cells, each cell once: the
// grid their joins and flags were made on.
bool coversGrid(const QVector<Piece> &pieces, int columns, int rows)
{
    QVector<bool> covered(qsizetype(columns) * rows, false);
    const QRect grid(1, 1, columns, rows);
    for (const Piece &piece : pieces) {
        // A piece outside the grid means lines were removed since it was cut; added lines leave
        // cells uncovered, caught at the end.
        if (!grid.contains(piece.cells()))
            return false;
        for (int r = piece.row; r < piece.row + piece.rowSpan; ++r) {
            for (int c = piece.column; c < piece.column + piece.columnSpan; ++c) {
                bool &cell = covered[qsizetype(r - 1) * columns + c - 1];
                // A cell covered twice also means the pieces were not cut on this grid.
                if (cell)
                    return false;
                cell = true;
            }
        }
    }
    return !covered.contains(false);
}

// The flags of `old` carried over to the pieces of `rebuilt` that cover the
// same cells.
void keepDeletedFlags(QVector<Piece> &rebuilt, const QVector<Piece> &old)
{
    auto cellsKey
        = [](const Piece &piece) { return std::tuple(piece.row, piece.column, piece.rowSpan, piece.columnSpan); };
    // Pieces are matched by their cells; a rebuilt piece with no old piece of exactly its cells
    // ends up not deleted.
    std::map<std::tuple<int, int, int, int>, bool> flags;
    for (const Piece &piece : old)
        flags[cellsKey(piece)] = piece.deleted;
    for (Piece &piece : rebuilt) {
        const auto found = flags.find(cellsKey(piece));
        piece.deleted = found != flags.end() && found->second;
    }
}

} // namespace

Order orderAt(int index)
{
    // Index 0 and any index without a case give RowByRow.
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
    // `orderNamed` and `orderName` pair each name with an order through the same index; an unknown
    // name gives no order.
    for (int index = 0; index < 4; ++index) {
        if (name == QLatin1String(orderNames[index]))
            return orderAt(index);
    }
    return std::nullopt;
}

namespace {

// For each row (from 1), the first row of its band: the top row of the joined
// piece as wide as the grid that covers it, or else the row after the last
// such piece above it.
QVector<int> bandStarts(const QVector<Piece> &pieces)
{
    // The grid's size is taken from the pieces themselves, as the furthest column and row any of
    // them reaches.
    int columns = 0;
    int rows = 0;
    for (const Piece &piece : pieces) {
        columns = std::max(columns, piece.column + piece.columnSpan - 1);
        rows = std::max(rows, piece.row + piece.rowSpan - 1);
    }
    QVector<int> wideTop(rows + 1, 0);
    for (const Piece &piece : pieces) {
        // Only a piece as wide as the grid starts a band. With 3 rows and such a piece on row 2,
        // the starts are 1, 2, 3, so column-by-column reading finishes the rows above it before
        // going on below it.
        if (piece.column == 1 && piece.columnSpan == columns && piece.row >= 1) {
            for (int r = piece.row; r < piece.row + piece.rowSpan; ++r)
                wideTop[r] = piece.row;
        }
    }
    QVector<int> starts(rows + 1, 1);
    int start = 1;
    for (int r = 1; r <= rows; ++r) {
        if (wideTop[r] > 0) {
            starts[r] = wideTop[r];
            start = r + 1;
        } else {
            starts[r] = start;
        }
    }
    return starts;
}

} // namespace

void sortByOrder(QVector<Piece> &pieces, Order order)
{
    const bool byColumn = order == Order::ColumnByColumn || order == Order::ColumnByColumnRightToLeft;
    const QVector<int> starts = byColumn ? bandStarts(pieces) : QVector<int>();
    // The band, then the key that comes first within it and the one within
    // that: a row or a column, counted from the left or from the right. A
    // piece read from the right is reached at its rightmost column.
    auto key = [order, &starts](const Piece &piece) {
        // The row-by-row orders have no starts, so their band is always 0.
        const int band = piece.row >= 1 && piece.row < starts.size() ? starts[piece.row] : 0;
        // Negated, so a piece further right sorts first.
        const int fromRight = -(piece.column + piece.columnSpan - 1);
        switch (order) {
        case Order::ColumnByColumn:
            return std::tuple(band, piece.column, piece.row);
        case Order::RowByRowRightToLeft:
            return std::tuple(0, piece.row, fromRight);
        case Order::ColumnByColumnRightToLeft:
            return std::tuple(band, fromRight, piece.row);
        case Order::RowByRow:
            break;
        }
        return std::tuple(0, piece.row, piece.column);
    };
    // The sort is stable, so pieces with equal keys keep their list order.
    std::stable_sort(pieces.begin(), pieces.end(), [&key](const Piece &a, const Piece &b) { return key(a) < key(b); });
}

QVector<Piece> cutGrid(const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts, float width,
                       float height, Order order, const QVector<QRect> &joins)
{
    // Fewer than two cuts give no columns or rows, and then no pieces.
    const int columns = std::max(int(verticalCuts.size()) - 1, 0);
    const int rows = std::max(int(horizontalCuts.size()) - 1, 0);
    const QRect grid(1, 1, columns, rows);
    // Which join takes each cell; -1 for a cell that is a piece of its own.
    QVector<int> joinOfCell(qsizetype(columns) * rows, -1);
    auto cellIndex = [columns](int c, int r) { return qsizetype(r - 1) * columns + c - 1; };
    for (int j = 0; j < joins.size(); ++j) {
        const QRect &join = joins[j];
        // A join is dropped if it is empty, a single cell or not wholly inside the grid.
        if (join.width() < 1 || join.height() < 1 || join.width() * qint64(join.height()) < 2 || !grid.contains(join))
            continue;
        // A join that overlaps one taken earlier is dropped, so the first listed wins.
        bool free = true;
        for (int r = join.top(); r <= join.bottom() && free; ++r)
            for (int c = join.left(); c <= join.right() && free; ++c)
                free = joinOfCell[cellIndex(c, r)] == -1;
        if (!free)
            continue;
        for (int r = join.top(); r <= join.bottom(); ++r)
            for (int c = join.left(); c <= join.right(); ++c)
                joinOfCell[cellIndex(c, r)] = j;
    }

    QVector<Piece> cut;
    cut.reserve(columns * rows);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            const int j = joinOfCell[cellIndex(c, r)];
            const QRect cells = j == -1 ? QRect(c, r, 1, 1) : joins[j];
            // A joined piece is listed once, at its top-left cell.
            if (cells.topLeft() != QPoint(c, r))
                continue;
            // Every piece is cut undeleted; flags are carried over afterwards by the callers.
            cut.append(Piece{area(verticalCuts, horizontalCuts, cells, width, height), false, c, r, cells.width(),
                             cells.height()});
        }
    }
    sortByOrder(cut, order);
    return cut;
}

void rebuildPieces(QVector<Piece> &pieces, const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts,
                   float displayWidth, float displayHeight, Order order, bool deleteMode)
{
    const int columns = std::max(int(verticalCuts.size()) - 1, 0);
    const int rows = std::max(int(horizontalCuts.size()) - 1, 0);
    // Joins survive only while the pieces still cover this very grid; after lines are added or
    // removed, every cell comes back as a plain piece.
    const bool sameGrid = coversGrid(pieces, columns, rows);
    QVector<QRect> joins;
    if (sameGrid) {
        for (const Piece &piece : std::as_const(pieces)) {
            if (piece.isJoined())
                joins.append(piece.cells());
        }
    }
    QVector<Piece> rebuilt = cutGrid(verticalCuts, horizontalCuts, displayWidth, displayHeight, order, joins);
    // Outside delete mode, or on a changed grid, every piece comes back undeleted.
    if (deleteMode && sameGrid)
        keepDeletedFlags(rebuilt, pieces);
    pieces = std::move(rebuilt);
}

void rejoin(QVector<Piece> &pieces, const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts,
            float displayWidth, float displayHeight, Order order, bool deleteMode, const QVector<QRect> &joins)
{
    // Here the caller's joins are used as given, with no grid check, and in delete mode a piece
    // keeps a flag only if an old piece had exactly its cells.
    QVector<Piece> rebuilt = cutGrid(verticalCuts, horizontalCuts, displayWidth, displayHeight, order, joins);
    if (deleteMode)
        keepDeletedFlags(rebuilt, pieces);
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

int pieceAt(const QVector<Piece> &pieces, const QPointF &point)
{
    // The first piece in list order that contains the point wins; -1 when none does.
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces[i].rect.contains(point))
            return i;
    }
    return -1;
}

int togglePieceAt(QVector<Piece> &pieces, const QPointF &point)
{
    const int index = pieceAt(pieces, point);
    // Nothing changes when no piece holds the point, and -1 is returned.
    if (index >= 0)
        pieces[index].deleted = !pieces[index].deleted;
    return index;
}

} // namespace pieces
