#pragma once

#include "editor/cutline.h"

#include <QVector>

// How a page's lines cut it into pieces.
namespace pieces {

enum Order { RowByRow = 1, ColumnByColumn = 2 };

// 0, the fraction of every line that is not a placeholder, 1; ascending,
// duplicates kept (two lines at one place make a piece of zero width).
QVector<float> rebuildCuts(const QVector<CutLine> &lines);

// The grid of cells that the cut lists make on a displayWidth x displayHeight
// page, listed in `order`. Outside delete mode the list is built afresh with
// every piece kept. In delete mode it is refreshed in place so that every
// piece keeps its deleted flag by position; when the lines have changed the
// number of cells meanwhile, the flags no longer belong to any cell and the
// list is built afresh.
void rebuildPieces(QVector<Piece> &pieces, const QVector<float> &verticalCuts,
                   const QVector<float> &horizontalCuts, float displayWidth, float displayHeight,
                   int order, bool deleteMode);

} // namespace pieces
