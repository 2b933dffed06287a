/*
 * Picks the output pieces of a source page that get a copy of an annotation, from its normalized
 * rectangle and the pieces the locator lists for that page.
 */
#include "rendora/crop/links/annotationplacement.h"

std::vector<PlacedAnnotation> placeAnnotation(std::string_view subtype, const PdfRect &rect, int sourcePage,
                                              const PieceLocator &locator)
{
    const PdfRect annotation = rect.normalized();
    std::vector<PlacedAnnotation> placed;
    // A link with an empty rectangle does not take this path and is placed by its centre below.
    if (subtype == "Link" && !annotation.isEmpty()) {
        for (const int index : locator.piecesOf(sourcePage)) {
            const PdfRect clipped = annotation.intersected(locator.piece(index).rect);
            if (!clipped.isEmpty())
                placed.push_back({index, clipped});
        }
        return placed;
    }
    // Rect [0 0 100 50] has its centre at (50, 25); edges count as inside, so a centre on a shared
    // border goes to the piece listed first.
    const double x = (annotation.left + annotation.right) / 2;
    const double y = (annotation.bottom + annotation.top) / 2;
    for (const int index : locator.piecesOf(sourcePage)) {
        const PdfRect &piece = locator.piece(index).rect;
        if (x >= piece.left && x <= piece.right && y >= piece.bottom && y <= piece.top) {
            placed.push_back({index, annotation});
            break;
        }
    }
    return placed;
}
