#include "cutting/trimming.h"

#include "cutting/pageink.h"

namespace trimming {

QRectF contentBox(const QVector<QRectF> &words, const QImage &image, QSize pageSize)
{
    const PageInk ink = PageInk::measure(words, image, pageSize);
    const QRect bounds = ink.contentBounds();
    if (bounds.isNull() || ink.width() == 0 || ink.height() == 0)
        return QRectF();
    // A measured pixel stands for all the page pixels it was made of, so
    // the box reaches to the far edge of the last one.
    return QRectF(double(bounds.left()) / ink.width(), double(bounds.top()) / ink.height(),
                  double(bounds.width()) / ink.width(), double(bounds.height()) / ink.height());
}

QVector<QRectF> sharedBoxes(const QVector<int> &pages, const QVector<QRectF> &boxes, Sharing sharing)
{
    if (sharing == Sharing::EachPage)
        return boxes;
    // Set 0 is the odd pages (or all of them), set 1 the even ones.
    const auto setOf = [sharing](int page) { return sharing == Sharing::OddAndEvenPages && page % 2 == 0 ? 1 : 0; };
    QRectF unions[2];
    for (int i = 0; i < pages.size(); ++i) {
        if (!boxes[i].isNull())
            unions[setOf(pages[i])] |= boxes[i];
    }
    QVector<QRectF> shared = boxes;
    for (int i = 0; i < pages.size(); ++i) {
        if (!boxes[i].isNull())
            shared[i] = unions[setOf(pages[i])];
    }
    return shared;
}

SavedPage trimmedPage(const QRectF &box, QSizeF margin)
{
    SavedPage page;
    if (box.isNull())
        return page;
    const QRectF kept = box.adjusted(-margin.width(), -margin.height(), margin.width(), margin.height());
    // The kept piece's cell, counted from 1 from the left and the top.
    QPoint cell(1, 1);
    if (kept.left() > 0) {
        page.vertical.append(float(kept.left()));
        cell.setX(2);
    }
    if (kept.right() < 1)
        page.vertical.append(float(kept.right()));
    if (kept.top() > 0) {
        page.horizontal.append(float(kept.top()));
        cell.setY(2);
    }
    if (kept.bottom() < 1)
        page.horizontal.append(float(kept.bottom()));
    const int columns = int(page.vertical.size()) + 1;
    const int rows = int(page.horizontal.size()) + 1;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            if (QPoint(column, row) != cell)
                page.deleted.append(QPoint(column, row));
        }
    }
    return page;
}

} // namespace trimming
