#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/workspace.h"
#include "window/openingsession.h"
#include "window/renderingstatus.h"
#include "window/thumbnailstrip.h"

#include <QFile>
#include <QImage>
#include <QStatusBar>

void VidudIdiz::showAnnouncedPages(const QVector<QSize> &imageSizes)
{
    if (!isOpening())
        return;
    // The window is usable from here on: the progress goes to the status bar.
    closeBusyIndicators();
    const QVector<QSize> shown = imageSizes.mid(0, workspace::maxPages);
    // A run that starts over from a repaired copy announces its pages again,
    // while the user may have drawn on the first ones already.
    const bool announcedBefore = m_document.pagesAnnounced();
    m_document.expectPages(int(shown.size()));
    if (announcedBefore && cutPlan.hasImageSizes(shown)) {
        // The same pages: the lines stay where they are drawn, and each page
        // is shown anew as it arrives again.
        m_renderingStatus->showProgress(0, cutPlan.pageCount());
        return;
    }
    if (announcedBefore && cutPlan.hasUnwrittenWork()) {
        m_prompts->warn(this, m_baseTitle,
                        tr("The document had to be read again from a repaired copy, whose pages differ: the cut "
                           "lines drawn meanwhile were dropped."));
    }
    showDocumentPages(shown);
    m_thumbnailStrip->showBlankPages(cutPlan.pageCount());
    m_renderingStatus->showProgress(0, cutPlan.pageCount());
}

void VidudIdiz::showArrivedPage(int page)
{
    if (!m_document.markRendered(page))
        return;
    m_renderingStatus->showProgress(m_document.renderedCount(), cutPlan.pageCount());
    m_thumbnailStrip->showRenderedPage(page);
    if (page != ui->spinBox_pagenumber->value())
        return;
    // The placeholder had the page's size: the lines on it stay where they are.
    m_document.currentImage = workspace::pageImagePath(page);
    showPNG();
}

bool VidudIdiz::refuseUntilPageOnScreenRendered()
{
    if (!isOpening() || m_document.isRendered(ui->spinBox_pagenumber->value()))
        return false;
    statusBar()->showMessage(tr("Please wait: the pages are still being rendered."), 5000);
    return true;
}

void VidudIdiz::cancelOpening()
{
    if (!isOpening())
        return;
    m_openingSession->cancel();
    closeBusyIndicators();
    m_renderingStatus->hide();
    ui->pushButton_openfile->setEnabled(true);

    deletePageFiles();
    QFile::remove(workspace::pageFolder() + QStringLiteral("/text.xml"));
    showNoDocument();
    statusBar()->showMessage(tr("Opening cancelled."), 5000);
}
