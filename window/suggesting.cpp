#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/pagewords.h"
#include "core/workspace.h"
#include "cutting/linesuggestion.h"
#include "cutting/pagelayouts.h"
#include "cutting/pagerange.h"
#include "cutting/savedplan.h"
#include "editor/labeldraw.h"

#include <QGuiApplication>
#include <QImage>
#include <QStatusBar>
#include <QtConcurrent/QtConcurrentMap>

namespace {

// Page `page`'s suggestion, from the words the converter wrote for it and
// from its image, which shows its pictures, and all of a scan.
linesuggestion::Lines suggestionFor(int page, QSize pageSize)
{
    return linesuggestion::suggest(pagewords::read(workspace::pageTextPath(page)),
                                   QImage(workspace::pageImagePath(page)), pageSize);
}

QString describe(const linesuggestion::Lines &lines)
{
    if (lines.vertical.isEmpty() && lines.horizontal.isEmpty())
        return VidudIdiz::tr("No blank gap on this page to cut along.");
    return VidudIdiz::tr("Suggested %1 vertical and %2 horizontal line(s).")
        .arg(lines.vertical.size())
        .arg(lines.horizontal.size());
}

} // namespace

// The page on screen takes its suggestion through the canvas, so that one
// undo takes back the lines and the joins.
void VidudIdiz::suggestOnShownPage(const linesuggestion::Lines &lines)
{
    const int index = ui->spinBox_pagenumber->value() - 1;
    const SavedPage page = linesuggestion::pageOf(lines, cutPlan.page(index).order);
    std::optional<OrderChange> orderChange;
    if (page.order) {
        PageLayout layout = cutPlan.page(index);
        orderChange = OrderChange{{layout.orderChosen, layout.order}, {true, *page.order}};
        layout.order = *page.order;
        layout.orderChosen = true;
        cutPlan.store(index, layout);
        showPageOrder(*page.order);
    }
    canvas->replaceLines(pagelayouts::withPlaceholder(lines.horizontal), pagelayouts::withPlaceholder(lines.vertical),
                         lines.joined, orderChange);
}

void VidudIdiz::on_actionSuggest_Cut_Lines_triggered()
{
    if (cutPlan.pageCount() == 0 || !pageImageLoads())
        return;
    if (canvas->deleteMode && !askToLeaveDeleteMode(this))
        return;
    const int page = ui->spinBox_pagenumber->value();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const linesuggestion::Lines lines = suggestionFor(page, cutPlan.imageSize(page - 1));
    QGuiApplication::restoreOverrideCursor();
    suggestOnShownPage(lines);
    statusBar()->showMessage(describe(lines), 10000);
}

void VidudIdiz::on_actionSuggest_Cut_Lines_on_Pages_triggered()
{
    if (cutPlan.pageCount() == 0 || !pageImageLoads())
        return;
    QVector<int> chosen;
    int leftOut = 0;
    if (!askForPages(&chosen, &leftOut))
        return;

    const int shown = ui->spinBox_pagenumber->value();
    QVector<int> pages = pagerange::withoutRepeats(chosen);
    // The page on screen takes its lines through the canvas, so that undo
    // can take them back; its delete mode has to be left first.
    if (pages.contains(shown) && canvas->deleteMode && !askToLeaveDeleteMode(this))
        pages.removeAll(shown);
    // The pages are read from their images, which may not all exist yet.
    if (!renderFirst(pages))
        return;

    // Each page is read and measured on its own, so they all go at once.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QVector<linesuggestion::Lines> found = QtConcurrent::blockingMapped(
        pages, [this](int page) { return suggestionFor(page, cutPlan.imageSize(page - 1)); });
    QGuiApplication::restoreOverrideCursor();

    int withLines = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const linesuggestion::Lines &lines = found[i];
        if (!lines.vertical.isEmpty() || !lines.horizontal.isEmpty())
            ++withLines;
        if (pages[i] == shown) {
            suggestOnShownPage(lines);
            continue;
        }
        const int index = pages[i] - 1;
        const PageLayout &before = cutPlan.page(index);
        SavedPage page = linesuggestion::pageOf(lines, before.order);
        if (!page.order && before.orderChosen)
            page.order = before.order;
        cutPlan.store(index, savedplan::layoutOf(page, cutPlan.documentOrder(), cutPlan.imageSize(index)));
    }

    QString message = tr("Cut lines suggested on %1 of %2 page(s).").arg(withLines).arg(pages.size());
    if (leftOut >= 0)
        message += QLatin1Char(' ') + pagesLeftOut(leftOut);
    statusBar()->showMessage(message, 10000);
}
