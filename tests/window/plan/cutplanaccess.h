#pragma once

#include "windowharness.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class AppDialog;
class VidudIdiz;
struct Piece;

// Runs `open`, which brings up the page-range dialog, fills the dialog in the
// way `choose` does and presses OK (or Cancel). False when no dialog came up.
bool answerRangeDialog(const std::function<void()> &open, const std::function<void(AppDialog &)> &choose,
                       bool accept = true);

// The page text file of `page` (from 1) in the workspace, holding these
// words in the converter's form.
void writePageWords(int page, const QVector<QRectF> &words);

// Empty when the two lists hold the same pieces to a thousandth of a pixel,
// else what differs: expected pieces are written as decimals, which a float
// fraction of the page does not always hit to the last bit.
QString piecesDiffer(const QVector<Piece> &actual, const QVector<Piece> &expected);
#define COMPARE_PIECES(actual, expected)                                                                               \
    do {                                                                                                               \
        const QString difference = piecesDiffer((actual), (expected));                                                 \
        QVERIFY2(difference.isEmpty(), qPrintable(difference));                                                        \
    } while (false)

// The window driven as a user drives it, for the tests of the cut plan, with
// a document opened by the stand-in converter.
struct CutPlanAccess
{
    // A drop of `documentPath`, whose run writes one white page image per
    // size; returns once page 1 is shown.
    static void openPages(VidudIdiz &window, const QString &documentPath, const QVector<QSize> &sizes);
    // The page spin box, then a paint.
    static void showPage(VidudIdiz &window, int page);
    // The zoom buttons, pressed until the zoom is `zoom`, then a paint.
    static void setZoom(VidudIdiz &window, float zoom);
    // A real paint of the canvas: the pieces from the lines, the page stored.
    static void repaint(VidudIdiz &window);
};
