#pragma once

#include "cutting/linesuggestion.h"
#include "cutting/savedplan.h"
#include "tesseracut/cutoptions.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

struct PlannedCut
{
    QByteArray boxText;       // the crop-box file the window would write for this plan
    QString error;            // empty, or what in the options does not fit the document
    bool nothingLeft = false; // the error is that every piece was left out
};

// What the pages show, asked for a page (from 0) only where the options need
// it: the lines the window would suggest (--suggest), and the content a trim
// keeps, as fractions of the page (--trim; null on a page with nothing on it).
struct PageReadings
{
    std::function<linesuggestion::Lines(int index)> suggestion;
    std::function<QRectF(int index)> content;
};

// The window's plan for the options, made by the window's own rules
// (CutPlan): the lines drawn on the first chosen page and applied to the
// others, or with --suggest each chosen page's own suggestion, or with --trim
// each chosen page trimmed as Trim Margins on Pages trims it; the order
// chosen for the whole document; the --join pieces joined and the --skip
// pieces deleted; every piece grown by the overlap. `imageSizes` are the
// document's page images; `pagePlanned` is called after each page.
PlannedCut planCut(const CutOptions &options, const QVector<QSize> &imageSizes, const PageReadings &readings,
                   const std::function<void(int index)> &pagePlanned);

// The plan for a cut plan saved in the window, laid over the document's pages
// as the window's Open Cut Plan lays it: the cut is the one the window makes
// after opening that plan.
PlannedCut planCutBy(const SavedPlan &saved, const QVector<QSize> &imageSizes);
