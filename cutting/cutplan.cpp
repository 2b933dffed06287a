/*
 * Keeps every page's layout behind CutPlan. build() gives each page one whole piece; store(),
 * setLines(), apply() and the order setters change pages; cropBoxText() turns all pages into the
 * crop-box file's text. Order works on two levels: a page with orderChosen keeps its own order,
 * every other page follows m_documentOrder, and each change re-sorts the pieces it touches.
 * m_writtenBoxes holds the text last marked written, which hasUnwrittenWork() compares against.
 */
#include "cutting/cutplan.h"

#include "cutting/cropboxfile.h"
#include "cutting/overlap.h"
#include "cutting/pagelayouts.h"

#include <QSet>

#include <algorithm>
#include <type_traits>

void CutPlan::build(const QVector<QSize> &imageSizes)
{
    m_imageSizes = imageSizes;
    // A new document reads row by row, no page has an order of its own, and nothing counts as
    // written.
    m_documentOrder = pieces::Order::RowByRow;
    m_writtenBoxes.clear();
    m_pages.clear();
    m_pages.reserve(imageSizes.size());
    for (const QSize &size : imageSizes) {
        m_pages.append(PageLayout{pagelayouts::initialFractions(), pagelayouts::initialFractions(),
                                  pagelayouts::initialPieces(size), false});
    }
}

void CutPlan::reset()
{
    // An empty size list leaves no pages, so holds() is false for every index.
    build({});
}

void CutPlan::store(int index, const PageLayout &layout)
{
    if (!holds(index))
        return;
    m_pages[index] = layout;
    // The canvas may still list the pieces in another order for a moment
    // (a drawing tool's first use sets one); the file follows the page's.
    pieces::sortByOrder(m_pages[index].pieces, layout.order);
}

void CutPlan::chooseOrder(int index, pieces::Order order)
{
    if (!holds(index))
        return;
    // The page is flagged before followOrder() runs, so that call skips it and leaves its new
    // order in place.
    m_pages[index].orderChosen = true;
    m_pages[index].order = order;
    pieces::sortByOrder(m_pages[index].pieces, order);
    followOrder(order);
}

void CutPlan::followOrder(pieces::Order order)
{
    m_documentOrder = order;
    for (PageLayout &page : m_pages) {
        if (page.orderChosen)
            continue;
        page.order = order;
        pieces::sortByOrder(page.pieces, order);
    }
}

void CutPlan::setLines(int index, const QVector<float> &horizontal, const QVector<float> &vertical)
{
    if (!holds(index))
        return;
    PageLayout &page = m_pages[index];
    page.horizontalFractions = horizontal;
    page.verticalFractions = vertical;
    page.deleteMode = false;
    const QSize size = m_imageSizes.at(index);
    // Pieces are cut afresh from the fractions at this page's pixel size, so every deleted flag is
    // dropped.
    page.pieces.clear();
    pieces::rebuildPieces(page.pieces, pieces::rebuildCuts(vertical), pieces::rebuildCuts(horizontal),
                          float(size.width()), float(size.height()), page.order, false);
}

void CutPlan::setDeleteMode(int index, bool on)
{
    if (holds(index))
        m_pages[index].deleteMode = on;
}

void CutPlan::apply(const PageLayout &shown, int shownIndex, const QVector<int> &pages)
{
    const QSize shownSize = imageSize(shownIndex);
    for (int page : pages) {
        // Page numbers start at 1 here; 0 or numbers past the end fail holds() and are skipped.
        const int index = page - 1;
        if (!holds(index))
            continue;
        PageLayout &target = m_pages[index];
        target.deleteMode = shown.deleteMode;
        target.horizontalFractions = shown.horizontalFractions;
        target.verticalFractions = shown.verticalFractions;
        // Pieces are scaled from the shown page's pixel size to the target's; lines stay as
        // fractions, which need no scaling.
        target.pieces = pagelayouts::scaled(shown.pieces, shownSize, m_imageSizes.at(index));
        target.order = shown.order;
        target.orderChosen = shown.orderChosen;
        pieces::sortByOrder(target.pieces, shown.order);
    }
}

QVector<int> CutPlan::pagesSizedLike(int index, const QVector<int> &pages, int *leftOut) const
{
    const QSize size = imageSize(index);
    QVector<int> kept;
    // A set, so a page listed twice counts once in leftOut, while kept keeps each listing as
    // given.
    QSet<int> other;
    for (int page : pages) {
        if (!holds(page - 1))
            continue;
        if (pagelayouts::sameSize(imageSize(page - 1), size))
            kept.append(page);
        else
            other.insert(page);
    }
    if (leftOut)
        *leftOut = int(other.size());
    return kept;
}

QByteArray CutPlan::cropBoxText(double overlap) const
{
    QVector<QVector<Piece>> pieces = pagePieces();
    for (int i = 0; i < pieces.size(); ++i) {
        // Pieces are grown before the landsOnPage() test, so the test judges each piece as it will
        // be written.
        pieces[i] = overlap::grown(pieces[i], overlap, imageSize(i));
        pieces[i].removeIf(
            [size = imageSize(i)](const Piece &piece) { return !cropboxfile::landsOnPage(piece.rect, size); });
    }
    return cropboxfile::text(pieces);
}

bool CutPlan::hasUnwrittenWork() const
{
    const bool cut = std::any_of(m_pages.cbegin(), m_pages.cend(), [](const PageLayout &page) {
        // A page counts as cut when it has two or more pieces or any deleted piece; one whole
        // piece counts as untouched.
        return page.pieces.size() > 1 || std::any_of(page.pieces.cbegin(), page.pieces.cend(), [](const Piece &piece) {
                   return piece.deleted;
               });
    });
    // Both texts use zero overlap. Deleting a piece after markWritten() changes the text and
    // reports work; undoing it restores equality. A plan with every piece deleted gives empty
    // text, equal to m_writtenBoxes before any write.
    return cut && cropBoxText() != m_writtenBoxes;
}

void CutPlan::markWritten()
{
    m_writtenBoxes = cropBoxText();
}

namespace {

template<typename Field>
auto everyPage(const QVector<PageLayout> &pages, Field field)
{
    // The element type is the field's own type, with the reference that .* yields removed.
    QVector<std::decay_t<decltype(pages.front().*field)>> values;
    values.reserve(pages.size());
    for (const PageLayout &layout : pages)
        values.append(layout.*field);
    return values;
}

} // namespace

QVector<QVector<float>> CutPlan::pageVerticalFractions() const
{
    return everyPage(m_pages, &PageLayout::verticalFractions);
}

QVector<QVector<float>> CutPlan::pageHorizontalFractions() const
{
    return everyPage(m_pages, &PageLayout::horizontalFractions);
}

QVector<QVector<Piece>> CutPlan::pagePieces() const
{
    return everyPage(m_pages, &PageLayout::pieces);
}

QVector<bool> CutPlan::pageDeleteModes() const
{
    return everyPage(m_pages, &PageLayout::deleteMode);
}
