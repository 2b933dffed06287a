#pragma once

#include "cutting/piece.h"

#include <QSize>
#include <QVector>

// The rules of the window's per-page layouts: a page's lines as fractions,
// its pieces in page-image pixels with their deleted flags, and its
// delete-pieces mode.
namespace pagelayouts {

// Every page of a new document starts with one placeholder line of each
// orientation and one piece, the whole page image.
QVector<float> initialFractions();
// A page's lines at `fractions`, after the placeholder every new page has:
// with both lists holding a line, the order box stays usable on a page with
// lines of one orientation only.
QVector<float> withPlaceholder(const QVector<float> &fractions);
QVector<Piece> initialPieces(QSize imageSize);

// Pieces in page-image pixels as display pixels at `zoom`.
QVector<Piece> toDisplayPixels(const QVector<Piece> &pieces, float zoom);

// Pieces of a page image of size `from` carried over in proportion to a page
// image of size `to`, flags and order kept. A target of size 0 x 0 (its image
// could not be read) gets pieces of size 0 at 0, which the crop-box file
// leaves out.
QVector<Piece> scaled(const QVector<Piece> &pieces, QSize from, QSize to);

// Whether two page images show pages of one size, to within 1 pt each way.
bool sameSize(QSize a, QSize b);

// The page selection of the page-range dialog: 0 all pages, 1 even pages,
// 2 odd pages. Any other index, which the dialog's editable list allows,
// selects no page.
QVector<int> selectedPages(int selection, int pageCount);
bool isKnownSelection(int selection);

// Whether the range text asks for the page selection rather than naming pages.
bool usesSelection(const QString &rangeText);

} // namespace pagelayouts
