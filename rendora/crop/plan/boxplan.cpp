/*
 * Turns parsed box lines into output pieces in box-file order, then turns that plan into an exit
 * code. planCut keeps each page's geometry in a map, so every page is asked for once however many
 * lines use it. It keeps only the first reason a line gave no piece. reportPlan reads that reason
 * and the piece list.
 */
#include "rendora/crop/plan/boxplan.h"

#include "rendora/run/exitcodes.h"

#include <unordered_map>

CutLayout planCut(const QVector<BoxLine> &boxes, const std::function<PageGeometry(int page)> &geometryOfPage)
{
    CutLayout plan;
    std::unordered_map<int, PageGeometry> geometries;
    for (const BoxLine &box : boxes) {
        auto found = geometries.find(box.page);
        if (found == geometries.end())
            found = geometries.emplace(box.page, geometryOfPage(box.page)).first;
        const PageGeometry &geometry = found->second;
        const std::optional<PdfRect> rect = pieceInUserSpace(geometry, {box.x, box.y, box.width, box.height});
        // When a line gives no piece, later failures leave the first line's message untouched, so
        // the report names the earliest bad line.
        if (rect)
            plan.pieces.push_back({box.page, *rect, geometry.normalizedRotation()});
        else if (plan.missing.isEmpty())
            plan.missing = QStringLiteral("box file line %1: the piece has no area on page %2 (shown %3 × %4 points)")
                               .arg(box.lineNumber)
                               .arg(box.page)
                               .arg(geometry.shownWidth())
                               .arg(geometry.shownHeight());
    }
    return plan;
}

int reportPlan(const CutLayout &plan)
{
    // This is checked first, so a plan where no line landed reports NoPieces even though missing
    // is also set.
    if (plan.pieces.empty())
        return fail(ExitCode::NoPieces, QStringLiteral("no pieces to write: %1").arg(plan.missing));
    if (!plan.missing.isEmpty())
        return fail(ExitCode::BadBoxFile, plan.missing);
    return toInt(ExitCode::Ok);
}
