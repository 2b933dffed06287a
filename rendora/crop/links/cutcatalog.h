#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

struct CutLinks;

// Strips a catalog dictionary down to what holds for the document as a whole.
// Outlines, named destinations, page labels, forms, structure and opening
// actions all refer to source pages; with them gone nothing in the cut points
// at a page that is not in it. Only the removed entries' keys are looked at,
// so the outline and the like are never loaded. The outline, the named
// destinations, the form, the opening action and the page labels come back
// re-aimed through carriedCatalogEntries().
void keepDocumentWideEntries(QPDFObjectHandle catalog);

// The entries the cut's catalog takes from the links carried over (" /Key
// value" pairs), for a catalog stripped by keepDocumentWideEntries(): the
// links' own entries, and /Names with the cut's name tree beside the attached
// files, in which case /Names is removed from catalog.
std::string carriedCatalogEntries(QPDFObjectHandle catalog, const CutLinks &links);
