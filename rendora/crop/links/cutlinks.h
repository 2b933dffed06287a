#pragma once

#include "rendora/crop/links/cutpagelabels.h"
#include "rendora/crop/plan/piecelocator.h"
#include "rendora/pdf/sourceobjects.h"
#include "rendora/pdf/sourcepages.h"

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <vector>

// What the source gives for links, bookmarks, notes and its form, as written.
struct LinkSources
{
    std::vector<QPDFObjGen> pages;       // the page objects, in order
    std::vector<std::string> pageAnnots; // per page: its /Annots value, empty for none
    // The catalog's values, empty where it gives none.
    std::string outlines;
    std::string dests;
    std::string nameTree; // /Names /Dests
    std::string acroForm;
    std::string openAction;
    std::vector<PageLabel> pageLabels; // per page, empty when it has none
    bool opensOutline = false;         // /PageMode /UseOutlines
};

// The sources as the source's pages (objects: read as text) and its catalog
// give them.
LinkSources linkSourcesOf(const std::vector<SourcePage> &pages, SourceObjects &objects, QPDFObjectHandle catalog);

// The links, bookmarks, notes and form of the source carried onto the cut.
struct CutLinks
{
    std::vector<std::string> annots; // per output page: its /Annots value, empty for none
    // " /Key value" entries for the cut's catalog: /Outlines, /Dests,
    // /AcroForm, /OpenAction, /PageLabels.
    std::string catalogEntries;
    std::string nameTree; // the cut's /Names /Dests value, empty for none
};

// Annotations go onto the pieces (see cutAnnotations()), the outline, the
// opening action and the named destinations are re-aimed (cutOutline(),
// DestinationAimer), the form keeps the fields that have a widget left
// (cutForm()), the pieces are labelled after their pages (cutPageLabels()). Everything the cut
// changes or adds is written into cut. piecePages: each output page's object.
CutLinks cutLinks(const LinkSources &sources, const PieceLocator &locator, const std::vector<QPDFObjGen> &piecePages,
                  SourceObjects &objects, CutObjects &cut);
