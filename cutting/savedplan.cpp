/*
 * Converts between a CutPlan's page layouts and the SavedPlan kept in files. `of` records each
 * page's lines without placeholders, its order only where the user chose one, its deleted cells
 * sorted by cell and its joins. layoutOf rebuilds a page layout from a saved page for an image of
 * any size, cutting it afresh and marking deleted pieces by cell. layOver rebuilds the plan and
 * stores such a layout on each page both have.
 */
#include "cutting/savedplan.h"

#include "cutting/cutplan.h"
#include "cutting/joins.h"
#include "cutting/pagelayouts.h"

#include <algorithm>

namespace savedplan {

namespace {

QVector<float> withoutPlaceholders(QVector<float> fractions)
{
    // The placeholder is compared exactly with -1, the value pieces.h sets aside for it.
    fractions.removeAll(placeholderFraction);
    return fractions;
}

} // namespace

PageLayout layoutOf(const SavedPage &page, pieces::Order planOrder, QSize imageSize)
{
    PageLayout layout;
    layout.verticalFractions = pagelayouts::withPlaceholder(page.vertical);
    layout.horizontalFractions = pagelayouts::withPlaceholder(page.horizontal);
    layout.order = page.order.value_or(planOrder);
    // Set only for a page with its own order, so `of` writes an order back only for such a page.
    layout.orderChosen = page.order.has_value();
    // Pieces keep their flags only in delete mode, which is where the user
    // left them out.
    layout.deleteMode = !page.deleted.isEmpty();
    layout.pieces = pieces::cutGrid(pieces::rebuildCuts(layout.verticalFractions),
                                    pieces::rebuildCuts(layout.horizontalFractions), float(imageSize.width()),
                                    float(imageSize.height()), layout.order, page.joined);
    for (Piece &piece : layout.pieces)
        piece.deleted = page.deleted.contains(QPoint(piece.column, piece.row));
    return layout;
}

SavedPlan of(const CutPlan &plan, double overlapMillimetres)
{
    SavedPlan saved;
    saved.order = plan.documentOrder();
    saved.overlapMillimetres = overlapMillimetres;
    for (int index = 0; index < plan.pageCount(); ++index) {
        const PageLayout &layout = plan.page(index);
        SavedPage page;
        page.vertical = withoutPlaceholders(layout.verticalFractions);
        page.horizontal = withoutPlaceholders(layout.horizontalFractions);
        // A page that follows the document's order saves none, so it follows whatever plan order
        // it is opened with.
        if (layout.orderChosen)
            page.order = layout.order;
        for (const Piece &piece : layout.pieces) {
            if (piece.deleted)
                page.deleted.append(QPoint(piece.column, piece.row));
        }
        page.joined = joins::of(layout.pieces);
        // Listed by cell, so that the file does not change with the order.
        std::sort(page.deleted.begin(), page.deleted.end(),
                  [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
        saved.pages.append(page);
    }
    return saved;
}

void layOver(const SavedPlan &saved, CutPlan &plan)
{
    const QVector<QSize> imageSizes = plan.imageSizes();
    plan.build(imageSizes);
    plan.followOrder(saved.order);
    // The smaller count: a 3-page plan over a 5-page document sets pages 0 to 2; a 5-page plan
    // over 3 pages leaves its last two pages unused.
    const int shared = std::min(plan.pageCount(), int(saved.pages.size()));
    for (int index = 0; index < shared; ++index)
        plan.store(index, layoutOf(saved.pages.at(index), saved.order, plan.imageSize(index)));
}

} // namespace savedplan
