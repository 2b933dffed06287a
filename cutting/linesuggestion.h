#pragma once

#include "cutting/pieces.h"
#include "cutting/savedplan.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector>

// Cut lines placed in a page's blank gaps, so that its pieces read as the
// page does. A page in columns gets a vertical line in each gutter, and a
// horizontal line above and below each block that spans the columns (a
// title block, a figure, an equation as wide as the page), which becomes one
// piece across them: read column by column within each band, the pieces
// follow the text. A spread gets its fold, and the gutters of a half in
// columns. A page of one column gets no line. A running head, a footer or a
// page number stays with the piece beside it. A line never crosses a word
// where it parts two pieces, nor a picture where a horizontal line does.
namespace linesuggestion {

struct Lines
{
    // Fractions of the page's width (vertical lines) and height (horizontal
    // lines), ascending.
    QVector<float> vertical;
    QVector<float> horizontal;
    // The blocks that span the columns, as rectangles of the grid's cells
    // (x the column, y the row, from 1), each one piece.
    QVector<QRect> joined;
};

// `words` are the page's word boxes in pixels of its page image, which is
// `pageSize` large. The image shows what the words do not: pictures and
// drawings, and the whole text of a scan, which has no words. Without an
// image (a null one) the words alone are measured. A page wider than it is
// tall is taken for a spread.
Lines suggest(const QVector<QRectF> &words, const QImage &image, QSize pageSize);

// The page the lines make: a page in columns and bands is read "Vertical",
// or "Vertical, Right to Left" where `current`, the order it is read in now,
// reads from the right; a page without bands has no order of its own.
SavedPage pageOf(const Lines &lines, pieces::Order current);

} // namespace linesuggestion
