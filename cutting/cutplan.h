#pragma once

#include "cutting/piece.h"
#include "cutting/pieces.h"

#include <QByteArray>
#include <QSize>
#include <QVector>

// One page's part of the plan: where its lines are, as fractions of the page
// with the placeholders, its pieces in page-image pixels with their deleted
// flags, whether it is in delete mode, and the order its pieces are read in.
struct PageLayout
{
    QVector<float> verticalFractions;
    QVector<float> horizontalFractions;
    QVector<Piece> pieces;
    bool deleteMode = false;
    pieces::Order order = pieces::Order::RowByRow;
    // Whether the page has an order of its own: chosen while it was on
    // screen, or copied by Apply from a page that had one. A page without one
    // follows the order chosen last on any page.
    bool orderChosen = false;
};

// Every page's layout of the open document, one record per page, indexed
// from 0. The window stores the page on screen here whenever the canvas
// changes it, loads a page's layout from here on a page change, and writes
// the crop-box file from it.
class CutPlan
{
public:
    // A new document: every page starts as one whole piece with a placeholder
    // line of each orientation. `imageSizes` holds each page image's pixel size.
    void build(const QVector<QSize> &imageSizes);
    // No document.
    void reset();

    int pageCount() const
    {
        return int(m_pages.size());
    }
    bool holds(int index) const
    {
        return index >= 0 && index < m_pages.size();
    }
    // An invalid size for an index the plan does not hold.
    QSize imageSize(int index) const
    {
        return m_imageSizes.value(index, QSize());
    }
    // Whether the plan is of pages of exactly these image sizes.
    bool hasImageSizes(const QVector<QSize> &imageSizes) const
    {
        return imageSizes == m_imageSizes;
    }
    const QVector<QSize> &imageSizes() const
    {
        return m_imageSizes;
    }
    // The layout to load for a page; the plan must hold `index`.
    const PageLayout &page(int index) const
    {
        return m_pages.at(index);
    }

    // The page on screen as it is now; pieces in page-image pixels, listed
    // here in the layout's order. Ignored for an index the plan does not hold.
    void store(int index, const PageLayout &layout);
    void setDeleteMode(int index, bool on);

    // The order chosen on page `index`: that page keeps it as its own, and
    // every page without an order of its own follows it.
    void chooseOrder(int index, pieces::Order order);
    // The order of the document: every page without an order of its own
    // follows it, as after chooseOrder() on a page, which keeps its own.
    void followOrder(pieces::Order order);
    // The order chosen last; "Horizontal" in a new document.
    pieces::Order documentOrder() const
    {
        return m_documentOrder;
    }

    // Replaces the lines of page `index` (fractions, placeholders included)
    // and cuts its pieces from them afresh, all kept, out of delete mode.
    void setLines(int index, const QVector<float> &horizontal, const QVector<float> &vertical);

    // Copies `shown`, the layout of page `shownIndex`, to every listed page
    // (numbered from 1; numbers past the end are skipped): lines, delete
    // mode and order as they are, pieces scaled to each page's image size.
    void apply(const PageLayout &shown, int shownIndex, const QVector<int> &pages);

    // The listed pages (numbered from 1) whose page is the size of page
    // `index` to within 1 pt. `leftOut` counts the other listed pages the
    // plan holds, each page once.
    QVector<int> pagesSizedLike(int index, const QVector<int> &pages, int *leftOut = nullptr) const;

    // The crop-box file's text for the whole plan, every piece grown by
    // `overlap` page-image pixels across the cuts it borders; pieces that
    // hold nothing of their page are left out (cropboxfile::landsOnPage).
    QByteArray cropBoxText(double overlap = 0) const;

    // Whether some page has pieces cut or deleted that the plan did not hold
    // when markWritten() was last called: work that closing the document
    // would lose. A plan that only has lines undone or moved back does not.
    bool hasUnwrittenWork() const;
    // A Cut and Save wrote the plan as it is now.
    void markWritten();

    // One field of every page, in page order.
    QVector<QVector<float>> pageVerticalFractions() const;
    QVector<QVector<float>> pageHorizontalFractions() const;
    QVector<QVector<Piece>> pagePieces() const;
    QVector<bool> pageDeleteModes() const;

private:
    QVector<QSize> m_imageSizes;
    QVector<PageLayout> m_pages;
    pieces::Order m_documentOrder = pieces::Order::RowByRow;
    // The crop boxes the last Cut and Save wrote; empty before any.
    QByteArray m_writtenBoxes;
};
