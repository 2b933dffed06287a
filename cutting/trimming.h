#pragma once

#include "cutting/savedplan.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QVector>

// Trimming a page's margins: lines at the edges of what the page shows, its
// words and its ink, a kept margin away from it, and every piece but the one
// in the middle left out.
namespace trimming {

// What is on the page, as fractions of its width and height; null on a page
// with nothing on it. `words` are in pixels of the page image, which is
// `pageSize` large; a null image leaves the words alone to say.
QRectF contentBox(const QVector<QRectF> &words, const QImage &image, QSize pageSize);

// Which pages share one box: the union of their content, so that the text
// stays in place from page to page in a reader.
enum class Sharing { EachPage, OddAndEvenPages, AllPages };

// The box each page is trimmed to; `boxes[i]` is the content of page
// `pages[i]` (numbered from 1). A page with no content keeps its null box and
// takes no part in a union.
QVector<QRectF> sharedBoxes(const QVector<int> &pages, const QVector<QRectF> &boxes, Sharing sharing);

// The page trimmed to `box` grown by `margin` (fractions of the page each
// way): its lines, and the pieces around the middle one left out. A line
// that would lie on the page's edge or past it is left out; a null box gives
// the page whole, with no line.
SavedPage trimmedPage(const QRectF &box, QSizeF margin);

} // namespace trimming
