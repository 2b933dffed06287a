#pragma once

#include <cstddef>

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
