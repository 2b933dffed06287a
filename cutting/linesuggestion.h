#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QVector>

// Cut lines placed in a page's widest blank gaps: a vertical line in the
// gutter of a two-page spread or between the columns of a page, horizontal
// lines between blocks of the layout. A line never crosses a word, and a
// horizontal line no picture either; a page with no such gap gets no line.
namespace linesuggestion {

// Fractions of the page's width (vertical lines) and height (horizontal
// lines), ascending.
struct Lines
{
    QVector<float> vertical;
    QVector<float> horizontal;
};

// `words` are the page's word boxes in pixels of its page image, which is
// `pageSize` large. The image shows what the words do not: pictures and
// drawings, and the whole text of a scan, which has no words. Without an
// image (a null one) the words alone are measured.
Lines suggest(const QVector<QRectF> &words, const QImage &image, QSize pageSize);

} // namespace linesuggestion
