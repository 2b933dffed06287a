#pragma once

#include "cutting/piece.h"

#include <QPoint>
#include <QRect>
#include <QVector>

#include <utility>

// Pieces joined into one across the page's grid. A join is a rectangle of
// grid cells, x the column and y the row, from 1; the pieces of a page carry
// theirs (Piece::cells), and cutting the grid afresh makes them one piece
// again (pieces::cutGrid).
namespace joins {

// The cells of every joined piece among `pieces`, top to bottom, then left
// to right.
QVector<QRect> of(const QVector<Piece> &pieces);

// The joins once the cells from `first` to `last` (each a piece's cells) and
// everything between them are one piece. The rectangle grows until every
// joined piece it reaches into lies within it: those go into the new one, so
// joined pieces never overlap.
QVector<QRect> joined(const QVector<QRect> &joins, const QRect &first, const QRect &last);

// The joins without the one that holds `cell`.
QVector<QRect> split(const QVector<QRect> &joins, QPoint cell);

// Where a line at `fraction` of the page still separates two pieces: the
// spans along it, as fractions of the page's other extent, from 0 to 1. Where
// a joined piece reaches over it on both sides, it cuts nothing. `across` are
// the cuts of the line's own orientation (a vertical line's: the vertical
// cuts), `along` the others'.
QVector<std::pair<double, double>> separatingSpans(Qt::Orientation line, float fraction, const QVector<float> &across,
                                                   const QVector<float> &along, const QVector<QRect> &joins);

} // namespace joins
