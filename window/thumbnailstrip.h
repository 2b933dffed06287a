#pragma once

#include <QObject>

class QImage;
class QListWidget;
class ThumbnailLoader;

// The strip of page pictures beside the canvas: one item per page, numbered,
// with a blank picture until the page's own is decoded or arrives from the
// converter, and the page on screen highlighted.
class ThumbnailStrip : public QObject
{
    Q_OBJECT

public:
    // `list` is the form's widget; the strip fills it and follows its clicks.
    ThumbnailStrip(QListWidget *list, QObject *parent);

    // One item per page with a blank picture; whatever a load had not
    // delivered yet is dropped. No pages: an empty strip.
    void showBlankPages(int pageCount);
    // One item per page, whose pictures follow as the page images in the
    // workspace are decoded on worker threads (page 1 first).
    void showPageImages(int pageCount);
    // The picture of a page the converter has just rendered.
    void showRenderedPage(int page);
    // A page image that cannot be read (a null image) keeps its number and
    // gets no picture.
    void showPicture(int page, const QImage &image);
    // Moves the highlight only: the user chose no page.
    void highlight(int page);
    // The highlighted page, 0 when none is.
    int highlightedPage() const;

signals:
    // The user clicked a page's item.
    void pageClicked();
    // The strip was scrolled: `page` is the first page it shows now.
    void scrolledTo(int page);

private:
    QListWidget *m_list;
    ThumbnailLoader *m_loader;
};
