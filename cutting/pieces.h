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

// Lists `pieces` in `order` by the grid cell each one names; pieces of the
// same cell keep their relative order.
void sortByOrder(QVector<Piece> &pieces, Order order);

// 0, every line's fraction that is not a placeholder, 1; ascending,
// duplicates kept (two lines at one place make a piece of zero width). A
// fraction that is not a number cuts nowhere and is left out: it would also
// leave the sort without an order.
QVector<float> rebuildCuts(const QVector<float> &fractions);

// The grid of cells that the cut lists make on a displayWidth x displayHeight
// page, listed in `order`. Outside delete mode the list is built afresh with
// every piece kept. In delete mode every cell keeps the deleted flag it had in
// `pieces`, whatever order either list is in, so a deleted piece stays the
// same region of the page; when the lines have changed the grid meanwhile,
// the flags no longer belong to any cell and every piece is kept.
void rebuildPieces(QVector<Piece> &pieces, const QVector<float> &verticalCuts, const QVector<float> &horizontalCuts,
                   float displayWidth, float displayHeight, Order order, bool deleteMode);

// The number shown on each piece: kept pieces at least one pixel wide count
// 1, 2, 3 ... in list order; a deleted or narrower piece gets 0 (no number)
// and takes none from the count.
QVector<int> pieceNumbers(const QVector<Piece> &pieces);

// Flips the deleted flag of the first piece whose rectangle holds `point`,
// edges included, so a press on a shared edge hits the piece listed first.
// Returns its index, or -1 when no piece is there.
int togglePieceAt(QVector<Piece> &pieces, const QPointF &point);

} // namespace pieces
