#pragma once

#include <qpdf/QPDFObjectHandle.hh>

// Strips a catalog dictionary down to what holds for the document as a whole.
// Outlines, named destinations, page labels, forms, structure and opening
// actions all refer to source pages; with them gone nothing in the cut points
// at a page that is not in it. Only the removed entries' keys are looked at,
// so the outline and the like are never loaded.
void keepDocumentWideEntries(QPDFObjectHandle catalog);
