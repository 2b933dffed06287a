#pragma once

#include "rendora/crop/plan/boxfile.h"
#include "rendora/pdf/pagegeometry.h"

#include <QString>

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
    std::vector<CutPiece> pieces; // in box file order, one for every line that lands on its page
    QString missing;              // why the first line that gives no piece gives none; empty when all land
};

// Maps every box line onto its source page; geometryOfPage is asked once per
// page used. A piece reaching past its page is clipped to it; one that keeps
// no area there gives no piece.
CutLayout planCut(const QVector<BoxLine> &boxes, const std::function<PageGeometry(int page)> &geometryOfPage);

// Returns ExitCode::Ok when every line gave its piece. Otherwise fails with
// the first line that gave none: ExitCode::NoPieces when none gave one,
// ExitCode::BadBoxFile when only some did. A cut that silently lacks a piece
// the user drew is not a success.
int reportPlan(const CutLayout &plan);
