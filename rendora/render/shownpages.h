#pragma once

#include "rendora/render/rendersource.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

class ProgressReporter;

// A page as the render run shows it, and as the editor plans its cut.
struct ShownPage
{
    QSizeF points;        // crop box, turned by /Rotate
    QSize pixels;         // the page image
    bool readable = true; // false: poppler cannot read the page, and its image stays blank
};

// The pages the render run shows: which document (readRenderSource) and each
// page's size, its own or, for a page without one, its neighbour's. The
// window plans its cut on these pages and tessera-cut on the same ones, so
// that a cut from either is planned on the same page sizes.
//
// Prints the reason and returns an ExitCode when there is nothing to show:
// the file cannot be read, has no page poppler can read, or a page too large
// to render. Ok otherwise, with source and pages filled in.
int readShownPages(const QString &pdfPath, RenderFrom from, RenderSource &source, std::vector<ShownPage> &pages,
                   ProgressReporter &progress);
