/*
 * Indexes the plan's pieces by source page so a point on a source page maps to the output page
 * that shows it. The locator keeps a reference to the caller's pieces plus, per source page, the
 * output indexes in plan order. shownTopLeft picks the rectangle corner a viewer puts at the
 * top-left for each turn.
 */
#include "rendora/crop/plan/piecelocator.h"

#include <algorithm>
#include <limits>

namespace {

// How far value lies outside [low, high]; 0 inside, and when not given.
double outside(std::optional<double> value, double low, double high)
{
    if (!value)
        return 0;
    // For value 5 in [10, 20], max(10 - 5, 5 - 20, 0) = 5.
    return std::max({low - *value, *value - high, 0.0});
}

} // namespace

PieceLocator::PieceLocator(const std::vector<CutPiece> &pieces, int sourcePageCount)
    : m_pieces(pieces)
    , m_byPage(size_t(std::max(sourcePageCount, 0)))
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Pieces whose page is outside [0, sourcePageCount) are left out of the index.
        if (pieces[i].page >= 0 && pieces[i].page < sourcePageCount)
            m_byPage[size_t(pieces[i].page)].push_back(int(i));
    }
}

int PieceLocator::sourcePageCount() const
{
    return int(m_byPage.size());
}

const CutPiece &PieceLocator::piece(int outputPage) const
{
    return m_pieces[size_t(outputPage)];
}

const std::vector<int> &PieceLocator::piecesOf(int sourcePage) const
{
    // The static empty list gives out-of-range pages a reference that stays valid.
    static const std::vector<int> none;
    return sourcePage >= 0 && sourcePage < sourcePageCount() ? m_byPage[size_t(sourcePage)] : none;
}

std::optional<int> PieceLocator::pieceShowing(int sourcePage, std::optional<double> x, std::optional<double> y) const
{
    const std::vector<int> &candidates = piecesOf(sourcePage);
    std::optional<int> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const int index : candidates) {
        const PdfRect &rect = m_pieces[size_t(index)].rect;
        const double dx = outside(x, rect.left, rect.right);
        const double dy = outside(y, rect.bottom, rect.top);
        // The squared distance is enough for comparing. For example, dx 3 and dy 4 give 25.
        const double distance = dx * dx + dy * dy;
        // With neither coordinate given, every distance is 0, so the page's first piece wins.
        if (distance == 0)
            return index;
        // Strict < keeps the earlier piece in plan order on a tie.
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = index;
        }
    }
    return nearest;
}

std::optional<int> PieceLocator::firstPieceAfter(int sourcePage) const
{
    // A negative sourcePage starts the search at page 0.
    for (int page = std::max(sourcePage + 1, 0); page < sourcePageCount(); ++page) {
        if (!m_byPage[size_t(page)].empty())
            return m_byPage[size_t(page)].front();
    }
    return std::nullopt;
}

PdfPoint shownTopLeft(const CutPiece &piece)
{
    const PdfRect &r = piece.rect;
    // Any turn other than 90, 180 or 270 takes the default, unturned corner.
    switch (piece.rotate) {
    case 90:
        return {r.left, r.bottom};
    case 180:
        return {r.right, r.bottom};
    case 270:
        return {r.right, r.top};
    default:
        return {r.left, r.top};
    }
}
