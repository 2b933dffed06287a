#pragma once

#include "rendora/crop/links/destinationaimer.h"
#include "rendora/crop/plan/piecelocator.h"
#include "rendora/pdf/sourceobjects.h"

#include <qpdf/QPDFObjGen.hh>

#include <set>
#include <string>
#include <vector>

// The annotations of the source's pages sorted onto the pieces (see
// placeAnnotation()). An annotation the cut keeps unchanged is referred to as
// it is; one that changes (a clipped rectangle, its page, a re-aimed
// destination) gets its new value under its own number, so that what refers
// to it (a form field, a reply, its pop-up) still finds it; further copies of
// a link are new objects.
struct CutAnnotations
{
    std::vector<std::string> annots;  // per output page: its /Annots array, empty for none
    std::set<QPDFObjGen> keptWidgets; // form field widgets on some piece
};

// pageAnnots: per source page, its /Annots value as written (empty for none).
// pieceReferences: "N G R" of each output page.
CutAnnotations cutAnnotations(const std::vector<std::string> &pageAnnots, const PieceLocator &locator,
                              const std::vector<std::string> &pieceReferences, DestinationAimer &aimer,
                              SourceObjects &objects, CutObjects &cut);
