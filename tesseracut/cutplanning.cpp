/*
 * Turns CutOptions, or a saved plan, into crop box text for the output through a CutPlan built
 * from the page image sizes. planCut resolves the pages to cut, then lays out lines by one of
 * three routes: trimming, suggestion, or lines drawn on the first page and applied to the rest. It
 * then applies joins and skips, both numbered against one snapshot of the pieces taken before
 * either runs. An empty box text means no piece remains, which both entry points report as an
 * error. The pagePlanned callback hears of each page as it is laid out.
 */
#include "tesseracut/cutplanning.h"

#include "cutting/cutplan.h"
#include "cutting/joins.h"
#include "cutting/overlap.h"
#include "cutting/pagelayouts.h"
#include "cutting/savedplan.h"
#include "cutting/trimming.h"

#include <QMap>

#include <algorithm>

namespace {

// For example, 50 becomes 0.5f; precision drops to float.
QVector<float> fractionsOf(const QVector<double> &percents)
{
    QVector<float> fractions;
    for (double percent : percents)
        fractions.append(float(percent / 100.0));
    return fractions;
}

// The cells of piece `number` as `shown` numbers them; null when there is none.
QRect cellsOfNumber(const QVector<Piece> &shown, int number)
{
    // The result of pieceNumbers is indexed alongside `shown`. A number no piece carries gives -1
    // and a null rect, which callers treat as no such piece.
    const qsizetype found = pieces::pieceNumbers(shown).indexOf(number);
    return found < 0 ? QRect() : shown.at(found).cells();
}

int pieceCount(const QVector<Piece> &shown)
{
    const QVector<int> numbers = pieces::pieceNumbers(shown);
    // The highest piece number, or 0 for a page without pieces; it is used only in error messages.
    return numbers.isEmpty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
}

// Makes one piece of each --join's pair and everything between, as a drag in
// the window's join mode does. The pieces are numbered as `shown`, the pages
// before any join, number them.
QString joinPieces(CutPlan &plan, const QVector<QVector<Piece>> &shown, const QVector<JoinedPieces> &joined)
{
    // Every join is collected and validated before any page changes, so an error leaves the plan
    // untouched. QMap then visits the pages in ascending order.
    QMap<int, QVector<QRect>> joinsOfPage;
    for (const JoinedPieces &join : joined) {
        const QString option = QStringLiteral("--join %1:%2+%3").arg(join.page).arg(join.first).arg(join.last);
        // Page numbers count from 1 and plan indices from 0.
        if (!plan.holds(join.page - 1))
            return QStringLiteral("%1: the document has %2 page(s)").arg(option).arg(plan.pageCount());
        // Always the numbering from before any join, so a second join on the same page names
        // pieces exactly as the first did.
        const QVector<Piece> &pieces = shown.at(join.page - 1);
        const QRect first = cellsOfNumber(pieces, join.first);
        const QRect last = cellsOfNumber(pieces, join.last);
        if (first.isNull() || last.isNull())
            return QStringLiteral("%1: page %2 has %3 piece(s)").arg(option).arg(join.page).arg(pieceCount(pieces));
        // Joined onto the joins the page has, a suggestion's among them.
        const QVector<QRect> before = joinsOfPage.value(join.page, joins::of(pieces));
        // A page's first join starts from the joins its shown pieces already have; later joins
        // build on the accumulated list.
        joinsOfPage[join.page] = joins::joined(before, first, last);
    }
    for (auto page = joinsOfPage.cbegin(); page != joinsOfPage.cend(); ++page) {
        const int index = page.key() - 1;
        PageLayout layout = plan.page(index);
        const QSize size = plan.imageSize(index);
        // The page's pieces are rebuilt from its stored cut fractions and image size, then joined
        // by the page's full list of rects.
        pieces::rejoin(layout.pieces, pieces::rebuildCuts(layout.verticalFractions),
                       pieces::rebuildCuts(layout.horizontalFractions), float(size.width()), float(size.height()),
                       layout.order, false, page.value());
        plan.store(index, layout);
    }
    return QString();
}

// Deletes the --skip pieces. They are numbered as the window numbers the
// pieces of the page before any is joined or left out (`shown`), so "1:1,1:2"
// means the first two; a piece joined into another leaves out the whole.
QString deleteSkipped(CutPlan &plan, const QVector<QVector<Piece>> &shown, const QVector<SkippedPiece> &skipped)
{
    // The pages of all skips are checked before any change; piece numbers are checked page by page
    // while the pages are stored.
    QMap<int, QVector<int>> piecesOfPage;
    for (const SkippedPiece &skip : skipped) {
        if (!plan.holds(skip.page - 1))
            return QStringLiteral("--skip %1:%2: the document has %3 page(s)")
                .arg(skip.page)
                .arg(skip.piece)
                .arg(plan.pageCount());
        piecesOfPage[skip.page].append(skip.piece);
    }
    for (auto page = piecesOfPage.cbegin(); page != piecesOfPage.cend(); ++page) {
        const int index = page.key() - 1;
        PageLayout layout = plan.page(index);
        for (int piece : page.value()) {
            // Looked up in `shown`, which is the layout from before any join.
            const QRect cells = cellsOfNumber(shown.at(index), piece);
            if (cells.isNull())
                return QStringLiteral("--skip %1:%2: page %1 has %3 piece(s)")
                    .arg(page.key())
                    .arg(piece)
                    .arg(pieceCount(shown.at(index)));
            // Every piece of the current layout that covers the skipped piece's top-left cell is
            // marked, so a joined piece containing it goes whole; a repeated skip just marks it
            // again.
            for (Piece &kept : layout.pieces) {
                if (kept.cells().contains(cells.topLeft()))
                    kept.deleted = true;
            }
        }
        layout.deleteMode = true;
        plan.store(index, layout);
    }
    return QString();
}

// Each page trimmed as the window's Trim Margins on Pages trims it: the
// content of every page read first, since a shared box needs them all.
void trimPages(CutPlan &plan, const QVector<int> &pages, const std::function<QRectF(int)> &contentOf,
               trimming::Sharing sharing, double keepMillimetres, const std::function<void(int)> &pagePlanned)
{
    // Every page's content is read before any box is made, because odd-even and all share one box
    // across pages. pagePlanned follows each read.
    QVector<QRectF> content;
    for (int page : pages) {
        content.append(contentOf(page - 1));
        pagePlanned(page - 1);
    }
    const QVector<QRectF> boxes = trimming::sharedBoxes(pages, content, sharing);
    // The keep margin goes from millimetres to image pixels, then per page to a fraction of the
    // image; for example, 20 px on a 1000 px wide image gives 0.02. A zero dimension gives a zero
    // fraction instead of a division by zero.
    const double margin = overlap::toImagePixels(keepMillimetres);
    for (int i = 0; i < pages.size(); ++i) {
        const int index = pages[i] - 1;
        const QSize size = plan.imageSize(index);
        const QSizeF marginFraction(size.width() > 0 ? margin / size.width() : 0,
                                    size.height() > 0 ? margin / size.height() : 0);
        PageLayout layout
            = savedplan::layoutOf(trimming::trimmedPage(boxes[i], marginFraction), plan.documentOrder(), size);
        // The new layout keeps the page's earlier orderChosen, so trimming does not change whether
        // the order counts as chosen.
        layout.orderChosen = plan.page(index).orderChosen;
        plan.store(index, layout);
    }
}

} // namespace

// A page-selection error returns at once with no box text. The order is chosen on the first
// selected page before the layout routes run.
PlannedCut planCut(const CutOptions &options, const QVector<QSize> &imageSizes, const PageReadings &readings,
                   const std::function<void(int)> &pagePlanned)
{
    PlannedCut result;
    CutPlan plan;
    plan.build(imageSizes);
    QVector<int> pages = pageselection::resolve(options.pages, plan.pageCount(), &result.error);
    if (!result.error.isEmpty())
        return result;
    // Narrows the selection to the pages sized like the first selected one.
    if (options.sameSizeOnly)
        pages = plan.pagesSizedLike(pages.first() - 1, pages);
    plan.chooseOrder(pages.first() - 1, options.order);

    if (options.trim) {
        trimPages(plan, pages, readings.content, *options.trim, options.keepMarginMillimetres, pagePlanned);
    } else if (options.suggest) {
        for (int page : std::as_const(pages)) {
            const int index = page - 1;
            const PageLayout &before = plan.page(index);
            SavedPage suggested = linesuggestion::pageOf(readings.suggestion(index), before.order);
            // Where the suggestion gives no order, a page whose order was chosen keeps that order.
            if (!suggested.order && before.orderChosen)
                suggested.order = before.order;
            plan.store(index, savedplan::layoutOf(suggested, plan.documentOrder(), plan.imageSize(index)));
            pagePlanned(index);
        }
    } else {
        // Drawn on the first page and applied to the rest, as in the window.
        const int first = pages.first() - 1;
        // setLines takes the horizontal fractions before the vertical ones.
        plan.setLines(first, pagelayouts::withPlaceholder(fractionsOf(options.horizontal)),
                      pagelayouts::withPlaceholder(fractionsOf(options.vertical)));
        // Copies the first page's layout onto every selected page.
        plan.apply(plan.page(first), first, pages);
        for (int page : std::as_const(pages))
            pagePlanned(page - 1);
    }

    // One snapshot, taken before joins, so --join and --skip both number pieces as the page showed
    // them after planning. Joins run first, so skips act on the joined layout.
    const QVector<QVector<Piece>> shown = plan.pagePieces();
    result.error = joinPieces(plan, shown, options.joined);
    if (result.error.isEmpty())
        result.error = deleteSkipped(plan, shown, options.skipped);
    if (!result.error.isEmpty())
        return result;
    // The overlap is converted from millimetres to image pixels; an empty text means no piece
    // remained on any page.
    result.boxText = plan.cropBoxText(overlap::toImagePixels(options.overlapMillimetres));
    result.nothingLeft = result.boxText.isEmpty();
    if (result.nothingLeft)
        result.error = QStringLiteral("no pieces left: --skip leaves out every piece");
    return result;
}

// Lays the saved plan over a plan built from the document's image sizes. Page selection, joins and
// skips all come from the plan itself, and the overlap from the plan's own value.
PlannedCut planCutBy(const SavedPlan &saved, const QVector<QSize> &imageSizes)
{
    PlannedCut result;
    CutPlan plan;
    plan.build(imageSizes);
    savedplan::layOver(saved, plan);
    result.boxText = plan.cropBoxText(overlap::toImagePixels(saved.overlapMillimetres));
    result.nothingLeft = result.boxText.isEmpty();
    if (result.nothingLeft)
        result.error = QStringLiteral("no pieces left: the plan leaves out every piece");
    return result;
}
