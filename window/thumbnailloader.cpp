/*
 * Decodes page images into square thumbnails on a private thread pool and delivers them on the
 * loader's own thread in page order. load cancels the earlier run and starts workers that share
 * one Run and pull indices from its atomic counter. Each picture is posted back as a queued call
 * to accept, which holds early arrivals until the pictures before them are in. cancel flags the
 * run, waits for the workers and raises the generation.
 */
#include "window/thumbnailloader.h"

#include "contract/converterprotocol.h"

#include <QImageReader>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>

ThumbnailLoader::ThumbnailLoader(QObject *parent)
    : QObject(parent)
{
    // With 8 ideal threads the pool gets 7; with 1 it still gets 1.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

ThumbnailLoader::~ThumbnailLoader()
{
    cancel();
}

QImage ThumbnailLoader::thumbnail(const QString &imagePath)
{
    QImageReader reader(imagePath);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return QImage();
    return image.scaled(converterprotocol::kThumbnailSide, converterprotocol::kThumbnailSide, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

void ThumbnailLoader::cancel()
{
    if (m_run)
        m_run->cancelled = true;
    // Waiting here means no worker touches this object once cancel returns, which the destructor
    // relies on.
    for (QFuture<void> &worker : m_workers)
        worker.waitForFinished();
    m_workers.clear();
    m_run.reset();
    m_waiting.clear();
    m_nextToDeliver = 0;
    // Pictures of the cancelled run still queued for this object carry the
    // old generation and are dropped when they arrive.
    ++m_generation;
}

void ThumbnailLoader::load(const QStringList &imagePaths)
{
    cancel();
    if (imagePaths.isEmpty())
        return;
    m_run = std::make_shared<Run>();
    m_run->paths = imagePaths;
    const int workerCount = qMin(m_pool.maxThreadCount(), int(imagePaths.size()));
    for (int i = 0; i < workerCount; ++i)
        m_workers.append(QtConcurrent::run(
            &m_pool, [this, run = m_run, generation = m_generation] { decodePages(run, generation); }));
}

// Workers take the pages in order from one shared counter, so the pictures
// arrive nearly in page order and the reordering below holds back few.
void ThumbnailLoader::decodePages(std::shared_ptr<Run> run, int generation)
{
    for (;;) {
        if (run->cancelled)
            return;
        // The fetch-and-add hands each index to one worker only; counting past the end just ends
        // that worker.
        const int index = run->next++;
        if (index >= run->paths.size())
            return;
        const QImage image = thumbnail(run->paths.at(index));
        QMetaObject::invokeMethod(
            this, [this, generation, index, image] { accept(generation, index, image); }, Qt::QueuedConnection);
    }
}

void ThumbnailLoader::accept(int generation, int index, const QImage &image)
{
    if (generation != m_generation)
        return;
    m_waiting.insert(index, image);
    while (m_waiting.contains(m_nextToDeliver)) {
        const QImage next = m_waiting.take(m_nextToDeliver);
        ++m_nextToDeliver;
        // The increment comes first, so index 0 goes out as page 1; arrivals 1 then 0 deliver
        // pages 1 and 2 together.
        emit thumbnailReady(m_nextToDeliver, next);
    }
}
