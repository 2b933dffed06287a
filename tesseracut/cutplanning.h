#pragma once

#include "cutting/linesuggestion.h"
#include "cutting/savedplan.h"
#include "tesseracut/cutoptions.h"

#include <QByteArray>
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

// The window's plan for the options, made by the window's own rules
// (CutPlan): the lines drawn on the first chosen page and applied to the
// others, or with --suggest each chosen page's own suggestion; the order
// chosen for the whole document; the --join pieces joined and the --skip
// pieces deleted; every piece grown by the overlap. `imageSizes` are the document's page images; `suggestion`
// is asked for a page (from 0) only with --suggest, and `pagePlanned` after
// each one.
PlannedCut planCut(const CutOptions &options, const QVector<QSize> &imageSizes,
                   const std::function<linesuggestion::Lines(int index)> &suggestion,
                   const std::function<void(int index)> &pagePlanned);

// The plan for a cut plan saved in the window, laid over the document's pages
// as the window's Open Cut Plan lays it: the cut is the one the window makes
// after opening that plan.
PlannedCut planCutBy(const SavedPlan &saved, const QVector<QSize> &imageSizes);
