/*
 * Keeps one layout per page of the document and moves it between these stores and the canvas.
 * `rebuildPageStores` gives every store one entry per page image size, indexed by page − 1.
 * `loadPageIntoCanvas` shows a stored page at the current zoom, and `Updateoutput` writes the
 * canvas back under the page the spin box shows. Apply copies the shown layout to the pages chosen
 * in the range dialog.
 */
#include "window/VidudIdiz.h"
#include "ui_VidudIdiz.h"

#include "cutting/AppDialog.h"
#include "cutting/pagelayouts.h"
#include "cutting/pagerange.h"
#include "editor/labeldraw.h"

#include <algorithm>
#include <utility>

void VidudIdiz::rebuildPageStores(const QVector<QSize> &imageSizes)
{
    m_pageImageSizes = imageSizes;
    pageVerticalFractions.clear();
    pageHorizontalFractions.clear();
    pagePieces.clear();
    // The delete modes live on the canvas, but they are cleared and refilled with the other stores
    // so that one index names one page in all of them.
    canvas->pageDeleteModes.clear();
    for (const QSize &size : imageSizes) {
        pageVerticalFractions.append(pagelayouts::initialFractions());
        pageHorizontalFractions.append(pagelayouts::initialFractions());
        pagePieces.append(pagelayouts::initialPieces(size));
        canvas->pageDeleteModes.append(false);
    }
}

// The canvas reports every change of its page here (at every repaint, after a
// line is deleted and after a piece is toggled), so the store always holds the
// page on screen as last shown and leaving a page needs no save step.
void VidudIdiz::Updateoutput()
{
    if (m_pageCount == 0)
        return;
    const int index = ui->spinBox_pagenumber->value() - 1;
    if (index < 0 || index >= pagePieces.size())
        return;
    // The canvas holds pieces in display pixels; they are stored in page-image pixels at the
    // current zoom.
    canvas->pageDeleteModes[index] = canvas->deleteMode;
    pagePieces[index] = pagelayouts::toImagePixels(canvas->pieces, m_zoom);
    pageHorizontalFractions[index] = pagelayouts::fractions(canvas->horizontalLines);
    pageVerticalFractions[index] = pagelayouts::fractions(canvas->verticalLines);
}

void VidudIdiz::loadPageIntoCanvas(int page)
{
    const int index = page - 1;
    if (index < 0 || index >= pagePieces.size())
        return;
    const bool deleteMode = canvas->pageDeleteModes.value(index);
    canvas->deleteMode = deleteMode;
    showDeleteMode(deleteMode);

    QVector<Piece> pieces = pagelayouts::toDisplayPixels(pagePieces[index], m_zoom);
    canvas->loadPageLayout(pageHorizontalFractions[index], pageVerticalFractions[index], pieces);
    // `Updateoutput` writes under the spin box's page, so the store then holds the page as the
    // canvas made it.
    Updateoutput();
}

void VidudIdiz::on_pushButton_apply_clicked()
{
    if (m_pageCount == 0 || !pageImageLoads())
        return;

    // The dialog's warnings go where the window's do.
    m_rangeDialog->setPrompts(m_prompts.get());
    if (m_rangeDialog->exec() != QDialog::Accepted)
        return;

    QVector<int> targets;
    const QString rangeText = m_rangeDialog->rangeText;
    if (pagelayouts::usesSelection(rangeText)) {
        const int selection = m_rangeDialog->pageSelection;
        // An unknown selection warns once, and `selectedPages` then returns no page, so nothing is
        // applied.
        if (!pagelayouts::isKnownSelection(selection))
            m_prompts->warn(this, pagerange::inputErrorTitle(), pagerange::inputErrorText());
        targets = pagelayouts::selectedPages(selection, m_pageCount);
    } else {
        const pagerange::Result range = pagerange::parse(rangeText, m_pageCount);
        // The warnings are capped: 1-1000 on a 5-page document counts 995 invalid pages but shows
        // 10 warnings.
        const qint64 warnings = std::min<qint64>(range.invalid, pagerange::maxWarnings);
        for (qint64 i = 0; i < warnings; ++i)
            m_prompts->warn(this, pagerange::inputErrorTitle(), pagerange::inputErrorText());
        targets = range.pages;
    }

    // The layout is read from the canvas once, before the loop, so every target gets the same copy
    // in page-image pixels.
    const QVector<float> horizontal = pagelayouts::fractions(canvas->horizontalLines);
    const QVector<float> vertical = pagelayouts::fractions(canvas->verticalLines);
    const QVector<Piece> pieces = pagelayouts::toImagePixels(canvas->pieces, m_zoom);
    const bool deleteMode = canvas->deleteMode;
    // An out-of-range index yields an invalid size, which `scaled` turns into pieces of size 0.
    const QSize shownSize = m_pageImageSizes.value(ui->spinBox_pagenumber->value() - 1);

    for (int page : std::as_const(targets)) {
        const int index = page - 1;
        // Parsed pages lie in 1 .. page count; a repeated page is only written twice with the same
        // layout.
        if (index >= pagePieces.size())
            continue;
        canvas->pageDeleteModes[index] = deleteMode;
        pageHorizontalFractions[index] = horizontal;
        pageVerticalFractions[index] = vertical;
        // The fractions are copied as they are because they are relative to the page; only the
        // pieces are scaled to the target page image's size.
        pagePieces[index] = pagelayouts::scaled(pieces, shownSize, m_pageImageSizes.value(index));
    }
}
