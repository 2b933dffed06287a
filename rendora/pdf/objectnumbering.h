#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <cstddef>
#include <map>

class QPDF;

// Readers keep a slot for every object number up to the largest a file uses
// (poppler about 40 bytes each), not one per object it has. A file of a few
// objects numbered up to twenty million costs them gigabytes; such a file is
// read through tables that grow with its objects, cut as a new file numbered
// anew, and shown from a renumbered copy.

// Whether numbers up to largestNumber reach far beyond objectCount objects.
// Numbers below a quarter of a million never do: their slots cost little.
bool numberedFarBeyondItsObjects(size_t objectCount, long long largestNumber);

// The same for an opened file, by its cross-reference entries and by the
// /Size of its trailer, which readers size their tables by too.
bool numberedFarBeyondItsObjects(QPDF &pdf);
// The same with the entries at hand (QPDF::getXRefTable() copies them: for a
// manual of a hundred thousand objects a tenth of the time its cut spends
// reading the source).
bool numberedFarBeyondItsObjects(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref);
