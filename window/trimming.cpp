/*
 * Trims page margins. A page's content box is found from its words and the ink of its image, and
 * the trimmed layout keeps a margin, given in millimetres, around it. The page on screen takes its
 * layout through the canvas; other pages are stored straight into the cut plan. Trimming several
 * pages asks for the pages with a choice of how boxes are shared, renders any pages still missing,
 * reads their content in parallel and shares the boxes before storing each. The keep-margin box
 * mirrors a setting.
 */
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/pagewords.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "cutting/AppDialog.h"
#include "cutting/overlap.h"
#include "cutting/pagelayouts.h"
#include "cutting/pagerange.h"
#include "cutting/trimming.h"
#include "editor/labeldraw.h"

#include <QGuiApplication>
#include <QImage>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Page `page`'s content, read as the suggestion reads it: its words, and the
// ink of its image.
QRectF contentOf(int page, QSize pageSize)
{
    return trimming::contentBox(pagewords::read(workspace::pageTextPath(page)), QImage(workspace::pageImagePath(page)),
                                pageSize);
}

// The kept margin as fractions of a page image of `size`.
QSizeF marginOn(QSize size, double millimetres)
{
    const double pixels = overlap::toImagePixels(millimetres);
    // A zero side gives 0 instead of dividing by zero; 30 pixels on a page 1200 pixels wide give
    // 0.025.
    return QSizeF(size.width() > 0 ? pixels / size.width() : 0, size.height() > 0 ? pixels / size.height() : 0);
}

} // namespace

void VidudIdiz::setUpKeepMarginBox()
{
    // Reading the setting must not write it back.
    const QSignalBlocker blocker(ui->doubleSpinBox_keepMargin);
    // setValue would emit valueChanged, whose slot saves the setting.
    ui->doubleSpinBox_keepMargin->setValue(settings::keepMargin());
}

void VidudIdiz::on_doubleSpinBox_keepMargin_valueChanged(double millimetres)
{
    // Every change of the box is saved at once.
    settings::setKeepMargin(millimetres);
}

void VidudIdiz::trimShownPage(const SavedPage &trimmed)
{
    // The trim leaves the page in delete mode, where no click may draw.
    ui->pushButton_ver->setChecked(false);
    ui->pushButton_drawline->setChecked(false);
    canvas->drawMode = DrawMode::None;
    canvas->replaceLayout(pagelayouts::withPlaceholder(trimmed.horizontal),
                          pagelayouts::withPlaceholder(trimmed.vertical), trimmed.deleted);
    showDeleteMode(canvas->deleteMode);
}

void VidudIdiz::on_actionTrim_Margins_triggered()
{
    if (cutPlan.pageCount() == 0 || !pageImageLoads())
        return;
    const int page = ui->spinBox_pagenumber->value();
    const QSize size = cutPlan.imageSize(page - 1);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QRectF content = contentOf(page, size);
    QGuiApplication::restoreOverrideCursor();
    // A null box means nothing was found, and the page is left as it was.
    if (content.isNull()) {
        statusBar()->showMessage(tr("Nothing on this page to trim to."), 10000);
        return;
    }
    trimShownPage(trimming::trimmedPage(content, marginOn(size, ui->doubleSpinBox_keepMargin->value())));
    statusBar()->showMessage(tr("Margins trimmed."), 10000);
}

void VidudIdiz::on_actionTrim_Margins_on_Pages_triggered()
{
    if (cutPlan.pageCount() == 0 || !pageImageLoads())
        return;
    QVector<int> chosen;
    int leftOut = 0;
    // The sharing choice is shown only for this question and hidden again whatever the answer.
    m_rangeDialog->showSharingChoice(true);
    const bool asked = askForPages(&chosen, &leftOut);
    m_rangeDialog->showSharingChoice(false);
    if (!asked)
        return;
    const auto sharing = trimming::Sharing(m_rangeDialog->sharingChoice());

    // Each page once, so that content, boxes and pages line up by index below.
    const QVector<int> pages = pagerange::withoutRepeats(chosen);
    // The pages are read from their images, which may not all exist yet.
    if (!renderFirst(pages))
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // blockingMapped keeps the input order, so content[i] belongs to pages[i].
    const QVector<QRectF> content = QtConcurrent::blockingMapped(
        pages, [this](int page) { return contentOf(page, cutPlan.imageSize(page - 1)); });
    QGuiApplication::restoreOverrideCursor();
    const QVector<QRectF> boxes = trimming::sharedBoxes(pages, content, sharing);

    const int shown = ui->spinBox_pagenumber->value();
    const double millimetres = ui->doubleSpinBox_keepMargin->value();
    int trimmed = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const int index = pages[i] - 1;
        const QSize size = cutPlan.imageSize(index);
        // Built for a null box too, but only a found box counts as trimmed in the message.
        SavedPage page = trimming::trimmedPage(boxes[i], marginOn(size, millimetres));
        if (!boxes[i].isNull())
            ++trimmed;
        // The page on screen is trimmed through the canvas, so that undo can
        // take it back.
        if (pages[i] == shown) {
            trimShownPage(page);
            continue;
        }
        const PageLayout &before = cutPlan.page(index);
        // An order the user chose survives the trim; otherwise the trimmed page keeps its own.
        if (before.orderChosen)
            page.order = before.order;
        cutPlan.store(index, savedplan::layoutOf(page, cutPlan.documentOrder(), size));
    }

    QString message = tr("Margins trimmed on %1 of %2 page(s).").arg(trimmed).arg(pages.size());
    if (leftOut >= 0)
        message += QLatin1Char(' ') + pagesLeftOut(leftOut);
    statusBar()->showMessage(message, 10000);
}
