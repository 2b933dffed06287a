#pragma once

#include "rendora/crop/plan/boxfile.h"
#include "rendora/pdf/pagegeometry.h"

#include <QStringList>

#include <functional>
#include <vector>

// One page of the output: the window onto its source page, in that page's own
// user space, and the turn the page keeps.
struct CutPiece
{
    int page = 0;
    PdfRect rect;
    int rotate = 0;
};

// Named apart from the editor's CutPlan: tessera-cut links both.
struct CutLayout
{
    std::vector<CutPiece> pieces; // in box file order
    QStringList skipped;          // why a line gave no piece
};

// Maps every box line onto its source page; geometryOfPage is asked once per
// page used. Pieces with no area on their page are left out with a remark.
CutLayout planCut(const QVector<BoxLine> &boxes, const std::function<PageGeometry(int page)> &geometryOfPage);

// Prints the remarks of a plan that has pieces and returns ExitCode::Ok, or
// fails with ExitCode::NoPieces: a failed run says one thing only, why it
// failed.
int reportPlan(const CutLayout &plan);
