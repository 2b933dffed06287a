#pragma once

#include "cutting/pieces.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

#include <optional>

class CutPlan;
struct PageLayout;

// A document's plan as it outlives the window: what the user chose on each
// page, not what the pieces measure on this document. Laid over another
// document it cuts that one's pages the same way, whatever their size.
struct SavedPage
{
    // Fractions of the page as shown, without the placeholders.
    QVector<float> vertical;
    QVector<float> horizontal;
    // The page's own order; a page without one follows the plan's.
    std::optional<pieces::Order> order;
    // The cells (column, row, from 1, from the left and the top) of the
    // pieces left out; a joined piece by its top-left cell.
    QVector<QPoint> deleted;
    // The rectangles of cells joined into one piece, x the column and y the row.
    QVector<QRect> joined;
};

struct SavedPlan
{
    // The order chosen last, followed by every page without one of its own.
    pieces::Order order = pieces::Order::RowByRow;
    double overlapMillimetres = 0;
    QVector<SavedPage> pages;
};

namespace savedplan {

SavedPlan of(const CutPlan &plan, double overlapMillimetres);

// The layout that `page` gives a page image of `imageSize`: its pieces cut in
// `planOrder` where it has no order of its own, in delete mode where it
// leaves pieces out.
PageLayout layoutOf(const SavedPage &page, pieces::Order planOrder, QSize imageSize);

// Lays `saved` over the pages `plan` and it both have; the plan's other pages
// become whole pages again. What the pages were before is gone either way.
void layOver(const SavedPlan &saved, CutPlan &plan);

} // namespace savedplan
