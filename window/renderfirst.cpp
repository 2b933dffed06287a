/*
 * Makes sure the given pages exist as images before anything reads them. While a document is
 * opening, each page not yet rendered is requested from the opening session, and a window-modal
 * progress dialog runs a local event loop until all of them are rendered, the opening ends, or the
 * user cancels. True when nothing was missing or all arrived; otherwise a status message and
 * false.
 */
#include "window/VidudIdiz.h"

#include "window/openingsession.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QStatusBar>

#include <algorithm>

bool VidudIdiz::renderFirst(const QVector<int> &pages)
{
    QVector<int> missing;
    for (const int page : pages) {
        if (isOpening() && !m_document.isRendered(page))
            missing.append(page);
    }
    if (missing.isEmpty())
        return true;
    // The converter takes the latest request first: asked from the last
    // page to the first, the first comes first.
    for (auto page = missing.crbegin(); page != missing.crend(); ++page)
        m_openingSession->requestPage(*page);

    // Counted afresh on each call, since the window's own slots mark pages rendered while the loop
    // runs.
    const auto left = [&] {
        return int(
            std::count_if(missing.cbegin(), missing.cend(), [this](int page) { return !m_document.isRendered(page); }));
    };
    QProgressDialog progress(tr("Rendering the pages chosen…"), tr("Cancel"), 0, int(missing.size()), this);
    progress.setWindowTitle(m_baseTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop waiting;
    const auto look = [&] {
        // With 3 pages missing and 1 of them done, the bar stands at 2 of 3.
        progress.setValue(int(missing.size()) - left());
        if (left() == 0 || !isOpening())
            waiting.quit();
    };
    // After the window's own slots, which mark the page rendered or end the
    // opening.
    connect(m_openingSession, &OpeningSession::pageDone, &waiting, look, Qt::QueuedConnection);
    connect(m_openingSession, &OpeningSession::finished, &waiting, look, Qt::QueuedConnection);
    connect(&progress, &QProgressDialog::canceled, &waiting, &QEventLoop::quit);
    look();
    // A quit sent before exec does not stop a loop started later, so exec runs only while
    // something is still awaited.
    if (left() > 0 && isOpening())
        waiting.exec();
    if (progress.wasCanceled()) {
        statusBar()->showMessage(tr("Cancelled."), 5000);
        return false;
    }
    if (left() > 0) {
        statusBar()->showMessage(tr("The pages chosen could not all be rendered."), 5000);
        return false;
    }
    return true;
}
