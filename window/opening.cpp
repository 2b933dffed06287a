#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "converter/convertercommand.h"
#include "core/imagesize.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "editor/labeldraw.h"
#include "window/openingsession.h"
#include "window/pagefileremoval.h"
#include "window/renderingstatus.h"
#include "window/thumbnailstrip.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QProgressDialog>
#include <QStatusBar>

void VidudIdiz::on_action_Open_triggered()
{
    if (refuseWhileBusy())
        return;
    // The file comes first: cleaning the workspace before the dialog would
    // leave the open document without its pages when the user cancels.
    const QString path
        = m_prompts->openFileName(this, tr("Add File"), settings::inputDir(), tr("PDF File(*.pdf);;ALL files(*.*)"));
    if (path.isEmpty() || !mayDiscardDrawnWork())
        return;

    removeFolder(workspace::mainFolder());
    removeFolder(workspace::uploadFolder());
    workspace::ensureFolder(workspace::mainFolder());
    workspace::ensureFolder(workspace::uploadFolder());
    workspace::ensureFolder(workspace::pageFolder());
    converter::logValue(QStringLiteral("sTempDir2"), workspace::pageFolder());
    deletePageFiles();

    beginOpening(path, OpeningSource::FileDialog);
    // A converter that could not start has completed the opening already.
    if (isOpening())
        m_progressDialog->exec();
}

bool VidudIdiz::isOpening() const
{
    return m_openingSession->isRunning();
}

// Every page file a document may have, whatever the last one's page count.
void VidudIdiz::deletePageFiles()
{
    m_pageFileRemoval->removeAll();
}

void VidudIdiz::removeFolder(QString folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        // A link is removed, never followed: a link to a folder elsewhere
        // must not get that folder emptied.
        if (entry.isSymLink() || !entry.isDir()) {
            QFile::remove(path);
            continue;
        }
        removeFolder(path);
        dir.rmdir(entry.fileName());
    }
}

void VidudIdiz::beginOpening(const QString &path, OpeningSource source, const QByteArray &password)
{
    m_openingSource = source;
    ui->pushButton_save->setEnabled(true);
    setWindowTitle(m_baseTitle + QStringLiteral(" - ") + path);
    settings::setInputDir(QFileInfo(path).absolutePath());
    m_document.open(path, password);
    m_notCuttable.clear();

    const QString programName
        = source == OpeningSource::FileDialog ? converter::pgrasterName() : converter::rendoraName();
    const ConverterRun plain
        = converter::renderRun(programName, path, workspace::pageFolder() + QStringLiteral("/text.xml"));
    const ConverterRun run = password.isEmpty() ? plain : converter::withPasswordOnStandardInput(plain);
    if (source == OpeningSource::FileDialog) {
        converter::logValue(QStringLiteral("PNG FILE pgraster.dll DIR"), run.program);
        converter::logValue(QStringLiteral("open file com"), run.commandLine);
    }
    m_document.currentImage = workspace::pageImagePath(1);

    m_progressDialog->setLabelText(QStringLiteral("Loading ") + path + QStringLiteral("..."));
    m_progressDialog->setRange(0, 0);
    m_progressDialog->setCancelButton(nullptr);
    m_progressDialog->setWindowModality(Qt::WindowModal);

    m_openingSession->start(run, password);
}

bool VidudIdiz::refuseCutOfViewOnlyDocument()
{
    if (m_notCuttable.isEmpty())
        return false;
    m_prompts->warn(this, tr("Cut and Save"), tr("This document can be viewed but not cut: %1.").arg(m_notCuttable));
    return true;
}

void VidudIdiz::closeBusyIndicators()
{
    m_progressDialog->close();
    if (m_busyMovie)
        m_busyMovie->stop();
    m_busyLabel->hide();
}

void VidudIdiz::closeProgressDia()
{
    closeBusyIndicators();
    m_renderingStatus->hide();
    ui->pushButton_openfile->setEnabled(true);
    show();
    workspace::ensureFolder(workspace::mainFolder());
    workspace::ensureFolder(workspace::uploadFolder());

    const OpeningResult &result = m_openingSession->result();
    if (result.password != converterprotocol::PasswordProblem::None) {
        askPasswordAndOpenAgain(result.password == converterprotocol::PasswordProblem::Wrong);
        return;
    }
    m_notCuttable = result.notCuttable;
    // Every announced page arrived: the document has been on screen, maybe
    // with the user's lines on it, since the announcement.
    const bool pagesOnScreen = m_document.allAnnouncedRendered();
    m_document.renderingEnded();
    if ((!pagesOnScreen || !result.failure.isEmpty()) && !showPagesOnDisk(result.failure))
        return;
    // Told once, with the document on screen behind the message.
    if (!result.notice.isEmpty())
        m_prompts->warn(this, m_baseTitle, result.notice);
}

bool VidudIdiz::showPagesOnDisk(QString failure)
{
    // The size of every page from its image's header: decoding 1999 page
    // images here would keep the window frozen for a long while.
    QVector<QSize> imageSizes;
    if (failure.isEmpty()) {
        for (int page = 1; page <= workspace::maxPages; ++page) {
            const QString path = workspace::pageImagePath(page);
            QSize size = imageFileSize(path);
            if (!size.isValid()) {
                if (!QFile::exists(path))
                    break;
                // Counted like any page; it shows nothing and cuts nothing.
                size = QSize(0, 0);
            }
            imageSizes.append(size);
        }
        if (imageSizes.isEmpty())
            failure = tr("The converter wrote no page images.");
    }
    if (!failure.isEmpty()) {
        // The previous document's pages are gone already, and the title names
        // the new file: keeping either would let a cut apply one document's
        // plan to the other.
        showNoDocument();
        m_prompts->warn(this, m_baseTitle, tr("The document could not be opened.\n%1").arg(failure));
        return false;
    }

    showDocumentPages(imageSizes);
    m_thumbnailStrip->showPageImages(cutPlan.pageCount());
    return true;
}

void VidudIdiz::showDocumentPages(const QVector<QSize> &imageSizes)
{
    canvas->dellineAll();
    canvas->pieces.clear();
    cutPlan.build(imageSizes);

    // Setting the spin box runs the page switch unless it shows 1 already.
    const bool pageSwitchRuns = ui->spinBox_pagenumber->value() != 1;
    ui->spinBox_pagenumber->setValue(1);
    ui->spinBox_pagenumber->setMaximum(cutPlan.pageCount());
    ui->label_pagenumber->setText(QLatin1Char('/') + QString::number(cutPlan.pageCount()));
    ui->pushButton_up->setEnabled(false);
    ui->pushButton_down->setEnabled(cutPlan.pageCount() >= 2);

    m_document.currentImage = workspace::pageImagePath(1);
    showPNG();
    // Without a page switch the canvas would keep the previous document's
    // pieces and delete mode for page 1.
    if (!pageSwitchRuns)
        loadPageIntoCanvas(1);
}

void VidudIdiz::showNoDocument()
{
    m_document.close();
    m_notCuttable.clear();
    setWindowTitle(m_baseTitle);
    ui->pushButton_save->setEnabled(false);
    cutPlan.reset();

    canvas->showNoPage();
    ui->pushButton_ver->setChecked(false);
    ui->pushButton_drawline->setChecked(false);
    showDeleteMode(false);
    showJoinMode(false);

    {
        // No page to switch to: the page switch would stop at once anyway.
        const QSignalBlocker blocker(ui->spinBox_pagenumber);
        ui->spinBox_pagenumber->setValue(0);
    }
    ui->label_pagenumber->setText(QStringLiteral("/Pages"));
    m_thumbnailStrip->showPageImages(cutPlan.pageCount());
}
