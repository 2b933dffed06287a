#pragma once

#include "sourcepages.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class ProgressReporter;
class QPDF;
class QString;
class SourceObjects;

// The source document as the cut reads it: its pages and a reader of its
// objects. A file whose cross-reference sections say plainly where every
// object is (nothing repaired, not encrypted, a page tree that is plainly
// well formed) is read as text straight from the file, so that neither its
// page tree nor tens of thousands of annotations become qpdf objects; any
// other file is read through qpdf, with its repairs.
struct CutSource
{
    std::unique_ptr<SourceObjects> objects;
    std::vector<SourcePage> pages;
    bool readAsText = false;
    int objectCount = 0; // read as text: one past the largest object number listed
    std::deque<std::string> texts; // what the pages' views show when qpdf gave it
};

// Reads the pages of a document pdf has opened. Throws qpdf's exceptions.
CutSource readCutSource(QPDF &pdf, const QString &pdfPath, ProgressReporter &progress);
