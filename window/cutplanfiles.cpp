/*
 * Saves the window's cut plan to a plan file and lays one read from a file back over the document.
 * Saving packs cutPlan with the overlap box's value through savedplan::of() and writes it with
 * planfile::writeFile(). Opening reads with planfile::readFile(), clears the canvas history, lays
 * the plan over cutPlan, restores the overlap and reloads the shown page. Both refuse while the
 * plan has no pages; opening also refuses while the window is busy.
 */
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "cutting/planfile.h"
#include "cutting/savedplan.h"
#include "editor/labeldraw.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

namespace {

QString planFilter()
{
    // %1 takes planfile::suffix(), so the first filter lists only plan files.
    return QStringLiteral("Cut Plan (*%1);;All Files (*)").arg(planfile::suffix());
}

// Beside the document and named after it, as the cut is: a plan belongs
// with the scans it was drawn on.
QString suggestedPlanPath(const QString &documentPath)
{
    const QFileInfo document(documentPath);
    return document.absolutePath() + QLatin1Char('/') + document.completeBaseName() + planfile::suffix();
}

QString withPlanSuffix(const QString &path)
{
    // Any suffix counts: "scan" gets the plan suffix, while "scan.txt" is kept as typed.
    return QFileInfo(path).suffix().isEmpty() ? path + planfile::suffix() : path;
}

// Called only when the counts differ. With a 3-page plan and a 5-page document it reports 2 pages
// left without a plan; with a 5-page plan and a 3-page document, 2 plan pages unused.
QString pageCountNote(int planPages, int documentPages)
{
    if (planPages < documentPages)
        return QObject::tr("The plan has %1 page(s) and the document %2: the last %3 page(s) were left without a "
                           "plan, as whole pages.")
            .arg(planPages)
            .arg(documentPages)
            .arg(documentPages - planPages);
    return QObject::tr("The plan has %1 page(s) and the document %2: the plan's last %3 page(s) were not used.")
        .arg(planPages)
        .arg(documentPages)
        .arg(planPages - documentPages);
}

} // namespace

void VidudIdiz::on_actionSave_Cut_Plan_triggered()
{
    if (cutPlan.pageCount() == 0) {
        statusBar()->showMessage(tr("Open a document first: a cut plan keeps its pages' lines."), 5000);
        return;
    }
    const QString chosen
        = m_prompts->saveFileName(this, tr("Save Cut Plan"), suggestedPlanPath(m_document.path()), planFilter());
    if (chosen.isEmpty())
        return;
    const QString path = withPlanSuffix(chosen);
    // An empty error string means the plan was written.
    const QString error = planfile::writeFile(path, savedplan::of(cutPlan, ui->doubleSpinBox_overlap->value()));
    if (!error.isEmpty()) {
        m_prompts->warn(this, tr("Save Cut Plan"),
                        tr("The cut plan could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    statusBar()->showMessage(tr("Cut plan saved to %1.").arg(QDir::toNativeSeparators(path)), 5000);
}

void VidudIdiz::on_actionOpen_Cut_Plan_triggered()
{
    // The plan is laid over every page: they must all be there.
    if (refuseWhileBusy())
        return;
    if (cutPlan.pageCount() == 0) {
        statusBar()->showMessage(tr("Open a document first: a cut plan lays out its pages."), 5000);
        return;
    }
    const QString path
        = m_prompts->openFileName(this, tr("Open Cut Plan"), QFileInfo(m_document.path()).absolutePath(), planFilter());
    if (path.isEmpty())
        return;
    // On a read error the return comes before cutPlan, the history or the overlap change.
    const planfile::ReadResult read = planfile::readFile(path);
    if (!read.error.isEmpty()) {
        m_prompts->warn(this, tr("Open Cut Plan"),
                        tr("%1 cannot be opened as a cut plan: %2.").arg(QDir::toNativeSeparators(path), read.error));
        return;
    }

    // The history speaks of lines the plan has replaced on every page.
    canvas->undoStack.clear();
    canvas->redoStack.clear();
    savedplan::layOver(read.plan, cutPlan);
    ui->doubleSpinBox_overlap->setValue(read.plan.overlapMillimetres);
    // As after a page change, the page comes in with no drawing tool chosen:
    // it may come in delete mode.
    ui->pushButton_ver->setChecked(false);
    ui->pushButton_drawline->setChecked(false);
    canvas->drawMode = DrawMode::None;
    // Reloading the shown page makes the canvas draw the plan's lines for it instead of those it
    // held.
    loadPageIntoCanvas(ui->spinBox_pagenumber->value());

    // The warning names which side had pages left over.
    const int planPages = int(read.plan.pages.size());
    if (planPages != cutPlan.pageCount())
        m_prompts->warn(this, tr("Open Cut Plan"), pageCountNote(planPages, cutPlan.pageCount()));
    else
        statusBar()->showMessage(tr("Cut plan %1 laid over every page.").arg(QDir::toNativeSeparators(path)), 5000);
}
