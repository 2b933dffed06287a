/*
 * Keeps cutPlan in step with the canvas for the page on screen, and copies one page's layout to
 * others. layoutOnCanvas() turns the canvas into a PageLayout and Updateoutput() stores it at the
 * current index. loadPageIntoCanvas() does the reverse for a page the user switches to. Apply asks
 * the range dialog for target pages, can narrow them to pages of the current size, and hands the
 * current layout to cutPlan.apply().
 */
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "cutting/AppDialog.h"
#include "cutting/pagelayouts.h"
#include "cutting/pagerange.h"
#include "editor/cutlinemodel.h"
#include "editor/labeldraw.h"

#include <QStatusBar>

#include <algorithm>

// The canvas reports every edit of its page here as it happens (and echoes
// it when it paints), so the plan always holds the page on screen and
// leaving a page needs no save step.
void VidudIdiz::Updateoutput()
{
    // Before a document's pages are built the plan has no pages to store into.
    if (cutPlan.pageCount() == 0)
        return;
    // The spin box counts from 1 and the plan from 0: page 3 is stored at index 2.
    cutPlan.store(ui->spinBox_pagenumber->value() - 1, layoutOnCanvas());
}

PageLayout VidudIdiz::layoutOnCanvas() const
{
    // Pieces are taken in image pixels; loadPageIntoCanvas() scales them back with the zoom in
    // use.
    PageLayout layout{cutlines::fractions(canvas->verticalLines), cutlines::fractions(canvas->horizontalLines),
                      canvas->imagePieces(), canvas->deleteMode};
    // The page's order is the plan's: the order box and Apply set it.
    const int index = ui->spinBox_pagenumber->value() - 1;
    // A page the plan does not hold yet keeps the layout's default order.
    if (cutPlan.holds(index)) {
        layout.order = cutPlan.page(index).order;
        layout.orderChosen = cutPlan.page(index).orderChosen;
    }
    return layout;
}

void VidudIdiz::loadPageIntoCanvas(int page)
{
    const int index = page - 1;
    if (!cutPlan.holds(index))
        return;
    const PageLayout &layout = cutPlan.page(index);
    canvas->deleteMode = layout.deleteMode;
    showDeleteMode(layout.deleteMode);
    // A page that comes in delete mode has its presses delete.
    if (layout.deleteMode)
        showJoinMode(false);
    showPageOrder(layout.order);

    // e.g. a piece 400 image pixels wide shows 200 wide at zoom 0.5.
    QVector<Piece> pieces = pagelayouts::toDisplayPixels(layout.pieces, m_document.zoom);
    canvas->loadPageLayout(layout.horizontalFractions, layout.verticalFractions, pieces);
    // Writes the loaded page back at once, so the plan holds exactly what the canvas now shows.
    Updateoutput();
}

void VidudIdiz::on_pushButton_apply_clicked()
{
    // The rendering check comes first, so a page still rendering gets the status message rather
    // than a silent return.
    if (refuseUntilPageOnScreenRendered() || cutPlan.pageCount() == 0 || !pageImageLoads())
        return;
    QVector<int> targets;
    int leftOut = 0;
    if (!askForPages(&targets, &leftOut))
        return;
    cutPlan.apply(layoutOnCanvas(), ui->spinBox_pagenumber->value() - 1, targets);
    // leftOut is -1 unless the size filter ran; a count of 0 is still reported.
    if (leftOut >= 0)
        statusBar()->showMessage(pagesLeftOut(leftOut), 10000);
}

QString VidudIdiz::pagesLeftOut(int count)
{
    return count == 1 ? tr("1 page of another size left out.") : tr("%1 pages of another size left out.").arg(count);
}

bool VidudIdiz::askForPages(QVector<int> *pages, int *leftOut)
{
    if (m_rangeDialog->exec() != QDialog::Accepted)
        return false;

    const QString rangeText = m_rangeDialog->rangeText;
    if (pagelayouts::usesSelection(rangeText)) {
        const int selection = m_rangeDialog->pageSelection;
        // An unknown selection is warned about but still handed to selectedPages().
        if (!pagelayouts::isKnownSelection(selection))
            m_prompts->warn(this, pagerange::inputErrorTitle(), pagerange::inputErrorText());
        *pages = pagelayouts::selectedPages(selection, cutPlan.pageCount());
    } else {
        const pagerange::Result range = pagerange::parse(rangeText, cutPlan.pageCount());
        // However many entries are invalid, at most pagerange::maxWarnings boxes appear one after
        // another.
        const qint64 warnings = std::min<qint64>(range.invalid, pagerange::maxWarnings);
        for (qint64 i = 0; i < warnings; ++i)
            m_prompts->warn(this, pagerange::inputErrorTitle(), pagerange::inputErrorText());
        *pages = range.pages;
    }

    *leftOut = -1;
    // Narrows the pages to those sized like the page on screen and counts the rest into leftOut.
    if (m_rangeDialog->onlyPagesOfThisSize())
        *pages = cutPlan.pagesSizedLike(ui->spinBox_pagenumber->value() - 1, *pages, leftOut);
    return true;
}
