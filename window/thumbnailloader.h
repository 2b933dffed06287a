#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <atomic>
#include <memory>

// Decodes the thumbnails of a document's pages on worker threads and hands
// them over on the GUI thread one by one, in page order, so that the strip
// fills from the top while the window stays responsive. Decoding every page
// in full on the GUI thread would keep a 1999-page document frozen for
// minutes.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(QObject *parent = nullptr);
    // Waits for the workers: they must not outlive the object they report to.
    ~ThumbnailLoader() override;

    // Drops whatever an earlier load had not delivered yet and starts on
    // these page images (page 1 first).
    void load(const QStringList &imagePaths);
    void cancel();

    // The picture of one page image as the strip shows it: scaled to the
    // size of the converter's thumbnails, ignoring the aspect ratio; a null
    // image when the file cannot be read.
    static QImage thumbnail(const QString &imagePath);

signals:
    // page is 1-based.
    void thumbnailReady(int page, const QImage &image);

private:
    struct Run
    {
        QStringList paths;
        std::atomic<int> next{0};
        std::atomic<bool> cancelled{false};
    };

    void decodePages(std::shared_ptr<Run> run, int generation);
    void accept(int generation, int index, const QImage &image);

    // Its own threads, one core fewer than the machine has (at least one), so
    // the GUI thread keeps a core. Idle priority would be nicer still, but on
    // a busy machine it starves the decoding for minutes.
    QThreadPool m_pool;
    std::shared_ptr<Run> m_run;
    QVector<QFuture<void>> m_workers;
    int m_generation = 0;
    // Pictures that arrived before an earlier page's, kept until its turn.
    QHash<int, QImage> m_waiting;
    int m_nextToDeliver = 0;
};
