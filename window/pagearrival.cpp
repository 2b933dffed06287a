#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/workspace.h"
#include "window/converterprocess.h"
#include "window/renderingstatus.h"
#include "window/thumbnailloader.h"

#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QStatusBar>

#include <utility>

void VidudIdiz::showAnnouncedPages(const QVector<QSize> &imageSizes)
{
    if (!m_opening)
        return;
    // The window is usable from here on: the progress goes to the status bar.
    closeBusyIndicators();
    const QVector<QSize> shown = imageSizes.mid(0, workspace::maxPages);
    // A run that starts over from a repaired copy announces its pages again,
    // while the user may have drawn on the first ones already.
    const bool announcedBefore = !m_pageRendered.isEmpty();
    m_pageRendered = QVector<bool>(shown.size(), false);
    m_renderedCount = 0;
    if (announcedBefore && cutPlan.hasImageSizes(shown)) {
        // The same pages: the lines stay where they are drawn, and each page
        // is shown anew as it arrives again.
        m_renderingStatus->showProgress(0, m_pageCount);
        return;
    }
    if (announcedBefore) {
        Updateoutput();
        if (cutPlan.hasUnwrittenWork()) {
            m_prompts->warn(this, m_baseTitle,
                            tr("The document had to be read again from a repaired copy, whose pages differ: the cut "
                               "lines drawn meanwhile were dropped."));
        }
    }
    showDocumentPages(shown);
    addThumbnailItems();
    m_renderingStatus->showProgress(0, m_pageCount);
}

void VidudIdiz::showArrivedPage(int page)
{
    if (!m_opening || page > m_pageRendered.size() || m_pageRendered[page - 1])
        return;
    m_pageRendered[page - 1] = true;
    ++m_renderedCount;
    m_renderingStatus->showProgress(m_renderedCount, m_pageCount);
    // The converter's own small picture is read in no time; decoding the
    // page image instead is for a converter that writes none.
    QImage thumbnail(workspace::pageThumbnailPath(page));
    if (thumbnail.isNull())
        thumbnail = ThumbnailLoader::thumbnail(workspace::pageImagePath(page));
    showThumbnail(page, thumbnail);
    if (page != ui->spinBox_pagenumber->value())
        return;
    // The placeholder had the page's size: the lines on it stay where they are.
    m_currentImage = workspace::pageImagePath(page);
    showPNG();
}

bool VidudIdiz::isPageRendered(int page) const
{
    return m_pageRendered.isEmpty() || m_pageRendered.value(page - 1, false);
}

bool VidudIdiz::refuseWhileRendering()
{
    if (!m_opening)
        return false;
    statusBar()->showMessage(tr("Please wait: the pages are still being rendered."), 5000);
    return true;
}

void VidudIdiz::cancelOpening()
{
    if (!m_opening)
        return;
    // The run's report would otherwise arrive with the next run's.
    disconnect(m_converter, &ConverterProcess::done, this, &VidudIdiz::converterDone);
    m_converter->cancel();
    if (QNetworkReply *reply = std::exchange(m_textReply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_pageCounter = 0;
    m_opening = false;
    m_openFailure.clear();
    m_pageRendered.clear();
    m_renderedCount = 0;
    closeBusyIndicators();
    m_renderingStatus->hide();
    ui->pushButton_openfile->setEnabled(true);

    deletePageFiles();
    QFile::remove(workspace::pageFolder() + QStringLiteral("/text.xml"));
    showNoDocument();
    statusBar()->showMessage(tr("Opening cancelled."), 5000);
}
