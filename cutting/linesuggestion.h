#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QVector>

// Cut lines placed in a page's widest blank gaps: a vertical line in the
// gutter of a two-page spread or between the columns of a page, horizontal
// lines between blocks of the layout. A line never crosses a word; a page
// with no such gap gets no line.
namespace linesuggestion {

// Fractions of the page's width (vertical lines) and height (horizontal
// lines), ascending.
struct Lines
{
    QVector<float> vertical;
    QVector<float> horizontal;
};

// `words` are the page's word boxes in pixels of its page image, which is
// `pageSize` large. A page without words (a scan) is read from `image`
// instead, which is not looked at otherwise and may then be null.
Lines suggest(const QVector<QRectF> &words, const QImage &image, QSize pageSize);

} // namespace linesuggestion
