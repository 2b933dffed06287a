#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The pages the suggestion benchmark cuts, each drawn from a plan that knows
// where its true gutter is: two-column pages with the gutter at varied
// places (some with a running head and a page number standing in the gutter),
// two-column pages with a figure across both columns, two-page spreads whose
// fold drifts by up to 5 % of their width, and portrait single leaves among
// the spreads, which have no gutter.
namespace testbook {

enum class Kind { TwoColumns, Figure, Spread, SingleLeaf };

struct PagePlan
{
    Kind kind = Kind::TwoColumns;
    QSizeF size;            // points
    QList<QRectF> columns;  // where the text is set, points
    QRectF figure;          // a picture without words, across the columns
    double fold = -1;       // a spread's binding, points from the left
    bool furniture = false; // a running head, and a page number in the gutter
    // Where a vertical cut separates the columns without touching them,
    // points; empty for a page that has no gutter.
    double gutterFrom = 0;
    double gutterTo = 0;
    bool hasGutter() const
    {
        return gutterTo > gutterFrom;
    }
};

QString kindName(Kind kind);

// `count` pages of each kind, spreads and single leaves interleaved; the
// same seed gives the same book.
QList<PagePlan> plans(int count, quint32 seed);

// Writes the pages with QPdfWriter, text justified in its columns so that a
// column's edge is where the plan says. False when the file cannot be written.
bool writePdf(const QString &path, const QList<PagePlan> &plans, quint32 seed);

// A page image as a scanner gives it: grey, uneven paper, specks of dust, a
// shadow along a spread's binding.
QImage scanned(const QImage &page, const PagePlan &plan, quint32 seed);

// Writes each image as a page of its plan's size that holds nothing but the
// image: a scan without a text layer.
bool writeScanPdf(const QString &path, const QList<QImage> &images, const QList<PagePlan> &plans);

} // namespace testbook
