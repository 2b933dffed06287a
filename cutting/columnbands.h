#pragma once

#include "cutting/pageink.h"

#include <QVector>

// A page set in columns, read as a paper is: the gutters between its columns,
// and the page divided from top to bottom into bands, each either in those
// columns or spanning them (a title block, a figure or an equation as wide as
// the page). A page of one column has no gutter and no band.
namespace columnbands {

// Rows or columns of measured pixels, from .. to - 1.
struct Range
{
    int from = 0;
    int to = 0;
};

struct Layout
{
    // Where the vertical lines go, and the horizontal lines between the
    // bands, in measured pixels, ascending.
    QVector<double> gutters;
    QVector<double> breaks;
    // Whether each band, from the top, spans the columns (one more than
    // the breaks).
    QVector<bool> spanning;
};

// The layout of the columns `across` within rows `content`. `body` is
// `content` without its running head and footer: these take no part in
// finding the columns and go with the band beside them.
Layout find(const PageInk &ink, const QVector<bool> &blankRows, Range content, Range body, Range across);

} // namespace columnbands
