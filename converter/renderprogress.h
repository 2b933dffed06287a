#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QVector>

namespace converter {

// Reads the progress lines a render run writes on standard output
// (contract/converterprotocol.h) as the bytes arrive, in pieces of
// any size: a line split across two reads counts once it is whole. Lines it
// does not know, and page lines before the sizes are complete or beyond the
// count, are passed over, so a run that ends early has announced nothing or
// only the pages it finished.
class RenderProgress : public QObject
{
    Q_OBJECT

public:
    explicit RenderProgress(QObject *parent = nullptr);

    void feed(const QByteArray &bytes);

signals:
    // The count and every page's image size are known: sizes[K - 1] is page
    // K's. Emitted again when the run starts over (from a repaired copy).
    void pagesAnnounced(const QVector<QSize> &sizes);
    // Page K's files are complete; K is 1-based.
    void pageDone(int page);

private:
    void readLine(const QByteArray &line);

    QByteArray m_partialLine;
    int m_announcedCount = -1; // from the last "pages" line; -1 before one
    QVector<QSize> m_sizes;
};

} // namespace converter
