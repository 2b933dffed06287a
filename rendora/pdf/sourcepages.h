#pragma once

#include "rendora/pdf/pagegeometry.h"

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <vector>

class ProgressReporter;
class QPDF;
class SourceObjects;

// A page of the source document with the attributes it may inherit from the
// page tree already looked up (null where neither the page nor an ancestor
// gives one). The handles are left unresolved where possible: an indirect
// /Resources or /Contents is only ever referred to, never read, and a page
// read from the page tree as text is read by qpdf only when it is used. A
// page that is no dictionary at all takes the boxes and turn of the page
// before it.
struct SourcePage
{
    QPDFObjGen id; // the page object's number; none (0) for a page written as a direct object
    QPDFObjectHandle dictionary;
    QPDFObjectHandle mediaBox;
    QPDFObjectHandle cropBox;
    QPDFObjectHandle rotate;
    QPDFObjectHandle resources;
};

// The pages in document order, read straight from /Root /Pages /Kids: only the
// tree's nodes are parsed, not their neighbours in an object stream nor
// anything the pages refer to (objects: the file's objects as text).
// Nothing when the tree is not plainly well formed (a loop, a kid that is not
// an indirect /Page or /Pages dictionary, a /Count that does not match): such
// a tree needs qpdf's own repairs, and its page numbering may differ between
// readers.
std::optional<std::vector<SourcePage>> readPageTree(QPDF &pdf, SourceObjects &objects, ProgressReporter &progress);
// The same walk, counting the pages only.
std::optional<size_t> countPageTree(QPDF &pdf, SourceObjects &objects, ProgressReporter &progress);

// The pages as qpdf lists them after its own repairs: page objects written as
// direct objects become indirect, a tree may be of any depth. A tree that
// loops, which qpdf gives up on, is walked as poppler walks it: a node met a
// second time is passed over. Loads every page object; throws QPDFExc when
// even that walk finds no page tree.
std::vector<SourcePage> allPages(QPDF &pdf, ProgressReporter &progress);

// Whether poppler can take the page's /Contents: a reference, an array of
// them, or none at all. Anything else makes poppler refuse the whole page.
bool hasDrawableContents(QPDFObjectHandle page);

// The page's boxes and turn as PageGeometry works with them. A page without a
// usable media box is drawn on US Letter by poppler; without a crop box it
// shows its media box.
PageGeometry pageGeometry(QPDFObjectHandle mediaBox, QPDFObjectHandle cropBox, QPDFObjectHandle rotate);
