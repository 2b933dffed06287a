/*
 * Runs Cut and Save. It writes the plan to box.txt, checks that the file holds exactly that plan,
 * asks for an output PDF and starts the converter. The converter's done signal leads to
 * enabelall(), which re-enables the page list and canvas, reports the outcome and offers to open
 * the result. Those controls stay disabled from the start of the run until that signal.
 */
#include "window/VidudIdiz.h"
#include "ui_VidudIdiz.h"

#include "converter/convertercommand.h"
#include "cutting/cropboxfile.h"
#include "editor/labeldraw.h"
#include "window/converterprocess.h"
#include "window/workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString cropBoxPath()
{
    // Resolved afresh on each call against the process's current working directory.
    return QDir::currentPath() + QStringLiteral("/box.txt");
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // An unreadable file yields empty bytes, which match only an empty plan.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void VidudIdiz::on_action_Save_triggered()
{
    // A second run would rewrite box.txt while the first converter reads it.
    if (refuseWhileBusy() || refuseCutOfViewOnlyDocument())
        return;

    // The converter must read this plan and no other: a missing or stale file
    // stops the job here (Indorvhrect has told the user why).
    Indorvhrect();
    const QString boxPath = cropBoxPath();
    const QByteArray plan = cropboxfile::text(pagePieces);
    // Reading the file back catches a write that failed or left the old contents. An empty plan
    // still passes when the file was written empty, and is handled next.
    if (!QFileInfo(boxPath).isFile() || fileContents(boxPath) != plan)
        return;
    if (plan.isEmpty()) {
        // With no pages open, an empty plan ends the job without a message.
        if (m_pageCount > 0)
            m_prompts->warn(this, tr("Cut and Save"), tr("Every piece is deleted: there is nothing to cut."));
        return;
    }

    QString chosen = m_prompts->saveFileName(this, tr("Save File"), workspace::pageFolder(),
                                             tr("PDF File (*.PDF);;All Files (*.*)"));
    // A name without an extension gets ".pdf"; a name with any suffix is kept as typed, and an
    // empty choice stops the job.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".pdf");
    outputPath = chosen;
    if (outputPath.isEmpty())
        return;

    const ConverterRun run = converter::cropRun(boxPath, m_documentPath, outputPath);
    converter::logValue(QStringLiteral("PNG FILE CMD"), run.commandLine);

    // Cleared before the run so enabelall() reads only this run's failure.
    m_cropRunFailure.clear();
    // The connection is single-shot, so each run gets one handler and handlers do not pile up over
    // repeated saves.
    connect(
        m_converter, &ConverterProcess::done, this,
        [this](bool ok, const QString &reason) {
            m_cropRunFailure = ok ? QString() : reason;
            enabelall();
        },
        Qt::SingleShotConnection);

    ui->listwidget_view->setEnabled(false);
    canvas->setEnabled(false);
    ui->progressBar_cut->show();
    ui->label_cutinfo->show();
    ui->label_cutinfo->setText(QStringLiteral("     Cutting pages..."));
    ui->progressBar_cut->setRange(0, 200);
    ui->progressBar_cut->setValue(189);

    m_converter->start(run.program, run.arguments);
}

void VidudIdiz::Indorvhrect()
{
    const QString error = cropboxfile::write(cropBoxPath(), cropboxfile::text(pagePieces));
    if (error.isEmpty())
        return;
    qWarning().noquote() << "Cannot open file for writing:" << error;
    m_prompts->warn(this, tr("Cut and Save"),
                    tr("The crop-box file %1 could not be written (%2), so nothing was cut.")
                        .arg(QDir::toNativeSeparators(cropBoxPath()), error));
}

// The end of the crop run, whether it succeeded, failed or never started.
void VidudIdiz::enabelall()
{
    ui->listwidget_view->setEnabled(true);
    canvas->setEnabled(true);
    ui->progressBar_cut->setValue(200);
    ui->label_cutinfo->setText(QStringLiteral("     Finished."));

    // A reported failure comes first. A run that reported success but left no file at outputPath
    // is still a failure. Only then is the user asked whether to open the result.
    if (!m_cropRunFailure.isEmpty()) {
        m_prompts->warn(this, tr("Cut and Save"),
                        tr("The document could not be cut: %1").arg(m_cropRunFailure));
    } else if (!QFileInfo(outputPath).isFile()) {
        m_prompts->warn(this, tr("Cut and Save"),
                        tr("The document could not be cut: the converter wrote no file %1.")
                            .arg(QDir::toNativeSeparators(outputPath)));
    } else if (m_prompts->askYesNo(nullptr, QStringLiteral("View the Output PDF"),
                                   QStringLiteral("The document has been cut."),
                                   QStringLiteral("Do you want to open the result document?"))) {
        openexcel(outputPath);
    }

    ui->progressBar_cut->hide();
    ui->label_cutinfo->hide();
}

void VidudIdiz::openexcel(QString excel)
{
    m_prompts->openExternal(QUrl::fromLocalFile(excel));
}
