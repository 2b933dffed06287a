#pragma once

#include "cutplan.h"
#include "cutsource.h"

#include <QString>

#include <optional>

class ProgressReporter;
class QPDF;

// The crop run written as an incremental update of the input: its bytes are
// copied unchanged and only the pieces' page dictionaries, their page tree and
// a new catalog are appended, with a cross-reference section of the input's
// own kind. The pieces refer to their source page's content and resources by
// the objects' existing numbers, so qpdf loads little more than the page tree,
// and the time and memory do not grow with the size of the content.
//
// Returns nothing, having written nothing, when qpdf had to repair something
// while the pieces were being built: the caller then rewrites the whole
// document. Otherwise an ExitCode, with the reason printed on failure.
std::optional<int> writeCutAsUpdate(QPDF &pdf, const CutPlan &plan, const std::vector<SourcePage> &pages,
                                    const UpdatePoint &at, const QString &pdfPath, int outHandle,
                                    const QString &outPath, ProgressReporter &progress);
