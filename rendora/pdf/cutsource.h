#pragma once

#include "rendora/pdf/pdfupdate.h"
#include "rendora/pdf/sourceobjects.h"
#include "rendora/pdf/sourcepages.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class FileObjects;
class ProgressReporter;
class QPDF;

// Where an incremental update of the source goes: after its newest
// cross-reference section, new objects numbered on from firstNumber.
struct UpdatePoint
{
    XrefTail tail;
    int firstNumber = 0;
};

// The pages a crop run cuts: page N of the box file is pages[N]. The render
// run checks the pages it shows against this same list, so that what the user
// draws on page N is cut from page N.
struct CutSource
{
    std::vector<SourcePage> pages;
    // Set when qpdf read the file without repairing anything, it is not
    // encrypted and its page tree is plainly well formed: then the cut can be
    // appended to the file's own bytes.
    std::optional<UpdatePoint> update;
    // The source's objects as text: read straight from the file where it can
    // take an update (the annotations of a large manual then never become
    // qpdf objects), otherwise as qpdf reads them, with its repairs.
    std::unique_ptr<SourceObjects> objects;
    // The same reader, where the file can take an update: it also gives the
    // objects as the file stores them.
    FileObjects *fileObjects = nullptr;
};

// Opens the PDF with qpdf as both runs do: repairs kept quiet (a repaired file
// is fine), an encrypted file opened with the run's password
// (documentpassword.h), the trailer made
// fit for QPDFWriter. Throws QPDFExc.
void openSource(QPDF &pdf, const QString &pdfPath);

// Reads the page list of an opened source: straight from the page tree when
// the file allows an update (cheap: nothing else is parsed), otherwise as qpdf
// lists the pages after its repairs. Throws QPDFExc when there is no page tree
// to read.
//
// The crop run, which goes on to read the links, bookmarks and names of
// nearly every page, has the file's object streams inflated ahead on a
// thread of their own meanwhile (FileObjects::inflateAhead()).
enum class SourceReading { PageTree, Everything };
CutSource readCutSource(QPDF &pdf, const QString &pdfPath, ProgressReporter &progress,
                        SourceReading reading = SourceReading::PageTree);

// The page's boxes and turn, as the crop run maps pieces onto it.
PageGeometry geometryOf(const SourcePage &page);
