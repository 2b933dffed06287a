/*
 * Sets up, converts and selects per-page layouts for the window. A new page gets one placeholder
 * line and a single piece covering its whole image; pieces are then scaled between page-image
 * pixels and display pixels, or carried from one page image's size to another's, by the one helper
 * `mapped`. The page-range dialog's selection index becomes a list of page numbers here, and
 * `usesSelection` decides whether that index or the typed text is used.
 */
#include "cutting/pagelayouts.h"

#include "contract/converterprotocol.h"
#include "cutting/pagerange.h"
#include "cutting/pieces.h"

#include <cstdlib>

namespace pagelayouts {

QVector<float> initialFractions()
{
    return {placeholderFraction};
}

QVector<float> withPlaceholder(const QVector<float> &fractions)
{
    // The placeholder comes first and the given fractions follow it in their own order.
    return initialFractions() + fractions;
}

QVector<Piece> initialPieces(QSize imageSize)
{
    return {Piece{QRectF(0, 0, imageSize.width(), imageSize.height())}};
}

namespace {

QVector<Piece> mapped(const QVector<Piece> &pieces, double sx, double sy)
{
    QVector<Piece> result = pieces;
    for (Piece &piece : result) {
        const QRectF r = piece.rect;
        // Position and size scale together: with sx 2 and sy 0.5, a piece at (10, 20) sized 30 x
        // 40 becomes (20, 10) sized 60 x 20.
        piece.rect = QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
    }
    return result;
}

// An unknown size (an invalid QSize is -1 x -1) scales to nothing, never to a
// mirrored piece.
double ratio(int to, int from)
{
    return from > 0 && to > 0 ? double(to) / double(from) : 0.0;
}

} // namespace

QVector<Piece> toDisplayPixels(const QVector<Piece> &pieces, float zoom)
{
    return mapped(pieces, double(zoom), double(zoom));
}

QVector<Piece> scaled(const QVector<Piece> &pieces, QSize from, QSize to)
{
    // Equal sizes return the pieces as they are, so two unknown sizes (both -1 x -1) keep their
    // pieces rather than scaling to nothing.
    if (from == to)
        return pieces;
    return mapped(pieces, ratio(to.width(), from.width()), ratio(to.height(), from.height()));
}

bool sameSize(QSize a, QSize b)
{
    // Each pixel difference is compared by its magnitude in points; an invalid size on either side
    // is never the same size.
    auto points = [](int pixels) { return converterprotocol::points(std::abs(pixels)); };
    return a.isValid() && b.isValid() && points(a.width() - b.width()) <= 1.0 && points(a.height() - b.height()) <= 1.0;
}

bool isKnownSelection(int selection)
{
    return selection >= 0 && selection <= 2;
}

QVector<int> selectedPages(int selection, int pageCount)
{
    QVector<int> pages;
    if (!isKnownSelection(selection))
        return pages;
    // With 5 pages, selection 1 gives 2, 4 and selection 2 gives 1, 3, 5.
    const int first = selection == 1 ? 2 : 1;
    const int step = selection == 0 ? 1 : 2;
    for (int page = first; page <= pageCount; page += step)
        pages.append(page);
    return pages;
}

bool usesSelection(const QString &rangeText)
{
    return rangeText.isEmpty() || rangeText == pagerange::exampleText();
}

} // namespace pagelayouts
