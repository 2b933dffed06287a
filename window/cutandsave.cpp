#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/workspace.h"
#include "cutting/cropboxfile.h"
#include "cutting/overlap.h"
#include "editor/labeldraw.h"
#include "window/cutjob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QUrl>

namespace {

// Beside the document, named after it: where a user looks for the result. The
// workspace, a cache folder that cleaning tools empty, is no place for it.
QString suggestedOutputPath(const QString &documentPath)
{
    const QFileInfo document(documentPath);
    return document.absolutePath() + QLatin1Char('/') + document.completeBaseName() + QStringLiteral("-cut.pdf");
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void VidudIdiz::on_action_Save_triggered()
{
    // A second run would rewrite box.txt while the first converter reads it.
    // The render run may go on meanwhile: the cut reads the document, not
    // its page images, and needs only the page sizes announced at once.
    if (m_cutJob->isRunning()) {
        statusBar()->showMessage(tr("Please wait: the converter is still working."), 5000);
        return;
    }
    if (refuseUntilPageOnScreenRendered() || refuseCutOfViewOnlyDocument())
        return;

    // The converter must read this plan and no other: a missing or stale file
    // stops the job here (Indorvhrect has told the user why).
    Indorvhrect();
    const QString boxPath = workspace::cropBoxPath();
    const QByteArray plan = cropBoxText();
    if (!QFileInfo(boxPath).isFile() || fileContents(boxPath) != plan)
        return;
    if (plan.isEmpty()) {
        if (cutPlan.pageCount() > 0)
            m_prompts->warn(this, tr("Cut and Save"), tr("Every piece is deleted: there is nothing to cut."));
        return;
    }

    outputPath = chosenOutputPath();
    if (outputPath.isEmpty())
        return;

    ui->listwidget_view->setEnabled(false);
    canvas->setEnabled(false);
    ui->progressBar_cut->show();
    ui->label_cutinfo->show();
    ui->label_cutinfo->setText(QStringLiteral("     Cutting pages..."));
    ui->progressBar_cut->setRange(0, 200);
    ui->progressBar_cut->setValue(189);

    m_cutJob->start(boxPath, m_document.path(), outputPath, m_document.password());
}

QByteArray VidudIdiz::cropBoxText() const
{
    return cutPlan.cropBoxText(overlap::toImagePixels(ui->doubleSpinBox_overlap->value()));
}

// The dialog asked about replacing the name the user typed; a name that gets
// ".pdf" here names another file, so the same question is asked for it. An
// empty string when the user cancelled.
QString VidudIdiz::chosenOutputPath()
{
    QString chosen = m_prompts->saveFileName(this, tr("Save File"), suggestedOutputPath(m_document.path()),
                                             tr("PDF File (*.PDF);;All Files (*.*)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    chosen += QStringLiteral(".pdf");
    if (QFileInfo::exists(chosen)
        && !m_prompts->askYesNo(this, tr("Save File"), tr("%1 already exists.").arg(QFileInfo(chosen).fileName()),
                                tr("Do you want to replace it?")))
        return QString();
    return chosen;
}

void VidudIdiz::Indorvhrect()
{
    const QString error = cropboxfile::write(workspace::cropBoxPath(), cropBoxText());
    if (error.isEmpty())
        return;
    qWarning().noquote() << "Cannot open file for writing:" << error;
    m_prompts->warn(this, tr("Cut and Save"),
                    tr("The crop-box file %1 could not be written (%2), so nothing was cut.")
                        .arg(QDir::toNativeSeparators(workspace::cropBoxPath()), error));
}

// The end of the crop run, whether it succeeded, failed or never started.
void VidudIdiz::enabelall()
{
    ui->listwidget_view->setEnabled(true);
    canvas->setEnabled(true);
    ui->progressBar_cut->setValue(200);

    const QString failure = m_cutJob->failure();
    ui->label_cutinfo->setText(failure.isEmpty() ? QStringLiteral("     Finished.")
                                                 : QStringLiteral("     Cutting failed."));

    if (!failure.isEmpty()) {
        m_prompts->warn(this, tr("Cut and Save"), tr("The document could not be cut: %1").arg(failure));
    } else {
        cutPlan.markWritten();
        QString done = QStringLiteral("The document has been cut.");
        if (const QStringList remarks = m_cutJob->remarks(); !remarks.isEmpty())
            done += QLatin1Char('\n') + remarks.join(QLatin1Char('\n'));
        if (m_prompts->askYesNo(nullptr, QStringLiteral("View the Output PDF"), done,
                                QStringLiteral("Do you want to open the result document?")))
            openexcel(outputPath);
    }

    ui->progressBar_cut->hide();
    ui->label_cutinfo->hide();
    if (failure.isEmpty())
        reopenOverwrittenDocument();
}

void VidudIdiz::reopenOverwrittenDocument()
{
    const QString written = QFileInfo(outputPath).canonicalFilePath();
    if (written.isEmpty() || written != QFileInfo(m_document.path()).canonicalFilePath())
        return;
    // A render run still going reads what the file held before.
    const QString path = m_document.path();
    cancelOpening();
    openDropped(path);
    statusBar()->showMessage(
        tr("%1 now holds the cut pieces: it is open again as they are.").arg(QFileInfo(path).fileName()), 10000);
}

void VidudIdiz::openexcel(QString excel)
{
    m_prompts->openExternal(QUrl::fromLocalFile(excel));
}
