#pragma once

#include "rendora/crop/plan/piecelocator.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

// A page's label as a reader builds it: prefix, then number in style ("D"
// decimal, "R"/"r" roman, "A"/"a" letters, empty for no number).
struct PageLabel
{
    std::string style;
    std::string prefix; // the bytes of a PDF text string
    long long number = 1;
};

// Each page's label, from the catalog's /PageLabels; empty when it has none.
std::vector<PageLabel> pageLabelsOf(QPDFObjectHandle catalog, size_t pageCount);

// The cut's /PageLabels value, empty when sourceLabels is. A piece that is the
// only one kept of its page keeps the page's label; the pieces of a page cut
// in several are labelled after it with a letter each, "12a", "12b", ...
std::string cutPageLabels(const std::vector<PageLabel> &sourceLabels, const PieceLocator &locator,
                          size_t outputPageCount);
