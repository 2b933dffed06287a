#pragma once

#include <QString>

#include <optional>

struct CutLayout;
struct CutSource;
class ProgressReporter;
class QPDF;

// The crop run written as an incremental update of the input: its bytes are
// copied unchanged and only the pieces' page dictionaries, their page tree, a
// new catalog and what the links, bookmarks, notes and form need changed are
// appended, with a cross-reference section of the input's own kind. The
// pieces refer to their source page's content and resources by the objects'
// existing numbers, and the annotations and destinations are read as text, so
// the time and memory do not grow with the size of the content.
//
// For a source that can take an update (CutSource::update) and a plan that
// uses every page of it: a plan that leaves out a page would keep that page
// in the file. Returns nothing, having written nothing, when qpdf had to
// repair something while the pieces and their links were being built: the
// caller then rewrites the whole document. Otherwise an ExitCode, with the
// reason printed on failure.
std::optional<int> writeCutAsUpdate(QPDF &pdf, CutSource &source, const CutLayout &plan, const QString &pdfPath,
                                    int outHandle, const QString &outPath, ProgressReporter &progress);
