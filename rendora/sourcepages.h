#pragma once

#include "pagegeometry.h"

#include <qpdf/QPDFObjGen.hh>

#include <optional>
#include <string_view>
#include <vector>

class ProgressReporter;
class SourceObjects;

// A page of the source document with the attributes it may inherit from the
// page tree already looked up, each as written (a reference is not followed)
// and empty where neither the page nor an ancestor gives one. The text lives
// as long as the SourceObjects it was read from.
struct SourcePage
{
    QPDFObjGen id; // the page object's number in the source
    std::string_view dictionary;
    std::string_view mediaBox;
    std::string_view cropBox;
    std::string_view rotate;
    std::string_view resources;
};

// The pages in document order, read straight from the page tree (pagesValue:
// the catalog's /Pages): only the tree's nodes are read, not anything the
// pages refer to. Nothing when the tree is not plainly well formed (a loop, a
// kid that is not an indirect /Page or /Pages dictionary, a /Count that does
// not match): such a tree needs qpdf's own repairs, and its page numbering
// may differ between readers.
std::optional<std::vector<SourcePage>> readPageTree(std::string_view pagesValue, SourceObjects &objects,
                                                    ProgressReporter &progress);

// The page's boxes and turn (values as written) as PageGeometry works with
// them. A page without a usable media box is drawn on US Letter by poppler;
// without a crop box it shows its media box.
PageGeometry pageGeometry(std::string_view mediaBox, std::string_view cropBox, std::string_view rotate,
                          SourceObjects &objects);
