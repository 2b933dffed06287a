#pragma once

#include "cutting/piece.h"

#include <QPointF>
#include <QString>
#include <QVector>

#include <optional>

// How a page's lines cut it into pieces, and how the pieces are numbered.
// A line's fraction of exactly -1 marks a placeholder line that lies outside
// the page and takes no part in cutting.
constexpr float placeholderFraction = -1.0f;

namespace pieces {

// The order box's entries, in its order from 1: "Horizontal", "Vertical",
// "Right to Left" (rows top to bottom, each read from the right) and
// "Vertical, Right to Left" (columns from the right, each read downwards).
enum class Order { RowByRow = 1, ColumnByColumn = 2, RowByRowRightToLeft = 3, ColumnByColumnRightToLeft = 4 };

// The order for an entry of the order box (from 0); an index outside the box
// is "Horizontal".
Order orderAt(int index);
int indexOf(Order order);

// The orders by the names tessera-cut's --order and the plan file give them:
// "horizontal", "vertical", "rtl", "vertical-rtl".
QString orderName(Order order);
std::optional<Order> orderNamed(const QString &name);

// Lists `pieces` in `order` by the grid cells each one covers; pieces of the
// same cell keep their relative order. The row orders take a joined piece at
// the first of its cells they reach. In the column orders a joined piece that
// spans every column divides the page into bands, read from the top: the
// pieces between two such pieces are read column by column among themselves,
// as a two-column paper is read around a title or a figure as wide as the
// page. Without such a piece the whole page is one band.
void sortByOrder(QVector<Piece> &pieces, Order order);

// 0, every line's fraction that is not a placeholder, 1; ascending,
// duplicates kept (two lines at one place make a piece of zero width). A
// fraction that is not a number cuts nowhere and is left out: it would also
// leave the sort without an order.
QVector<float> rebuildCuts(const QVector<float> &fractions);

// The grid of cells that the cut lists make on a width x height page, each of
// `joins` (rectangles of cells, x the column and y the row, from 1) made one
// piece, listed in `order`, every piece kept. A join that leaves the grid,
// covers a single cell or overlaps a join listed before it is left out.
QVector<Piece> cutGrid(const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts, float width,
                       float height, Order order, const QVector<QRect> &joins);

// The grid of cells that the cut lists make on a displayWidth x displayHeight
// page, listed in `order`. While `pieces` still cover the same grid, its
// joined pieces stay joined, whatever order either list is in. Outside delete
// mode every piece is kept. In delete mode every piece keeps the deleted flag
// it had in `pieces`, so a deleted piece stays the same region of the page.
// When the lines have changed the grid meanwhile (another number of columns
// or rows), the joins and flags no longer belong to any cell: every cell is a
// piece of its own again, and kept.
void rebuildPieces(QVector<Piece> &pieces, const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts,
                   float displayWidth, float displayHeight, Order order, bool deleteMode);

// The pieces cut afresh with `joins` in place of the joins they have, as
// cutGrid() cuts them. In delete mode a piece whose cells stay the same keeps
// its deleted flag; a piece joined or split anew is kept.
void rejoin(QVector<Piece> &pieces, const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts,
            float displayWidth, float displayHeight, Order order, bool deleteMode, const QVector<QRect> &joins);

// The number shown on each piece: kept pieces at least one pixel wide count
// 1, 2, 3 ... in list order; a deleted or narrower piece gets 0 (no number)
// and takes none from the count.
QVector<int> pieceNumbers(const QVector<Piece> &pieces);

// The index of the first piece whose rectangle holds `point`, edges
// included, so a press on a shared edge hits the piece listed first; -1 when
// no piece is there.
int pieceAt(const QVector<Piece> &pieces, const QPointF &point);

// Flips the deleted flag of the first piece whose rectangle holds `point`,
// edges included, so a press on a shared edge hits the piece listed first.
// Returns its index, or -1 when no piece is there.
int togglePieceAt(QVector<Piece> &pieces, const QPointF &point);

} // namespace pieces
