#pragma once

#include "rendora/crop/plan/piecelocator.h"

#include <string_view>
#include <vector>

// One copy of an annotation in the cut: the output page it is on and its
// rectangle there.
struct PlacedAnnotation
{
    int outputPage = -1;
    PdfRect rect;
};

// Sorts an annotation of a source page onto that page's pieces. A link is
// kept on every piece its rectangle overlaps, clipped to the piece, so that
// each part of it still works where it is shown. Anything else (a note, a
// highlight, a form field's widget) goes whole with the first piece that holds
// the centre of its rectangle: halves of a note would be two notes. Nothing
// when no kept piece gets it. subtype is the /Subtype name without its "/".
std::vector<PlacedAnnotation> placeAnnotation(std::string_view subtype, const PdfRect &rect, int sourcePage,
                                              const PieceLocator &locator);
