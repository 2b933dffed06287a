#pragma once

#include <QString>

#include <optional>

struct CutLayout;
struct CutSource;
class ProgressReporter;
class QPDF;

// The crop run written from the source's objects as text: its bytes are
// copied unchanged and only the pieces' page dictionaries, their page tree, a
// new catalog and what the links, bookmarks, notes and form need changed are
// appended as an incremental update, with a cross-reference section of the
// input's own kind. The pieces refer to their source page's content and
// resources by the objects' existing numbers, and the annotations and
// destinations are read as text, so the time and memory do not grow with the
// size of the content.
//
// For a source that can take an update (CutSource::update). A plan that
// leaves out a page would keep that page in an update: its cut is written
// instead as a new file of the same objects and those of the source they lead
// to (usedobjects.h), each of the source's pages read as null. Returns
// nothing, having written nothing, when qpdf had to repair something while
// the pieces and their links were being built, or an object the cut uses does
// not read plainly: the caller then rewrites the whole document. Otherwise an
// ExitCode, with the reason printed on failure.
std::optional<int> writeCutAsUpdate(QPDF &pdf, CutSource &source, const CutLayout &plan, bool keepsEveryPage,
                                    const QString &pdfPath, int outHandle, const QString &outPath,
                                    ProgressReporter &progress);
