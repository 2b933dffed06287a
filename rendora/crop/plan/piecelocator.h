#pragma once

#include "rendora/crop/plan/boxplan.h"

#include <optional>
#include <vector>

// Where a place on a source page lands in the cut. A piece keeps its source
// page's user space (its page boxes are a window onto it), so a point keeps
// its coordinates; only the page that shows it changes. Output pages are
// numbered from 0 in plan order.
class PieceLocator
{
public:
    // pieces must outlive the locator.
    PieceLocator(const std::vector<CutPiece> &pieces, int sourcePageCount);

    int sourcePageCount() const;
    const CutPiece &piece(int outputPage) const;
    // The output pages cut from a source page, in plan order.
    const std::vector<int> &piecesOf(int sourcePage) const;

    // The output page that shows (x, y) of a source page: the first piece in
    // plan order that holds it, else the page's piece nearest to it. A missing
    // coordinate matches anything; with neither, the page's first piece.
    // Nothing when no piece of the page is kept.
    std::optional<int> pieceShowing(int sourcePage, std::optional<double> x, std::optional<double> y) const;
    // The first piece, in plan order, of the first page after sourcePage of
    // which a piece is kept.
    std::optional<int> firstPieceAfter(int sourcePage) const;

private:
    const std::vector<CutPiece> &m_pieces;
    std::vector<std::vector<int>> m_byPage;
};

// The point of the piece's user space that a viewer shows at its top-left
// corner, the piece's /Rotate taken into account.
struct PdfPoint
{
    double x = 0;
    double y = 0;
};
PdfPoint shownTopLeft(const CutPiece &piece);
