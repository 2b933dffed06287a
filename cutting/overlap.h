#pragma once

#include "cutting/piece.h"

#include <QSize>
#include <QVector>

// Pieces that overlap a little at the cuts, so that a letter standing on a
// cut line is whole on at least one side of it.
namespace overlap {

// Millimetres as page-image pixels, at the render run's resolution.
double toImagePixels(double millimetres);

// Every piece grown by `amount` page-image pixels across each cut line it
// borders, never past the edge of a page of `pageSize`; edges that are page
// edges stay where they are. A piece of no area (two lines at one place) is
// left as it is: grown, it would become a sliver of page that nobody cut.
QVector<Piece> grown(const QVector<Piece> &pieces, double amount, QSize pageSize);

} // namespace overlap
