#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include "core/workspace.h"
#include "window/guide.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMovie>

void VidudIdiz::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void VidudIdiz::dropEvent(QDropEvent *event)
{
    activateWindow();
    show();
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // Only the first file: one converter run per file into the one page
    // folder would have the runs overwrite each other's pages.
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty())
        return;
    if (refuseWhileBusy())
        return;
    event->acceptProposedAction();
    openDropped(path);
}

void VidudIdiz::openDropped(const QString &path)
{
    if (refuseWhileBusy() || !mayDiscardDrawnWork())
        return;
    workspace::ensureFolder(workspace::pageFolder());
    deletePageFiles();
    beginOpening(path, OpeningSource::Drop);
    // A converter that could not start has completed the opening already.
    if (!isOpening())
        return;

    // The window stays usable while the converter runs; the animation is the
    // sign of work.
    if (!m_busyMovie)
        m_busyMovie = new QMovie(QStringLiteral(":/iconoption/icons/progress_bar.gif"), QByteArray(), this);
    m_busyLabel->setMovie(m_busyMovie);
    m_busyMovie->start();
    m_busyLabel->setGeometry(220, 220, 200, 20);
    m_busyLabel->raise();
    m_busyLabel->show();
    ui->pushButton_openfile->setEnabled(false);
}

void VidudIdiz::on_action_Help_triggered()
{
    m_prompts->openExternal(guideUrl());
}

void VidudIdiz::on_action_contruct_us_triggered()
{
    m_prompts->openExternal(guideUrl(QStringLiteral("help")));
}
