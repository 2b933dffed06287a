/*
 * Keeps the form's list widget showing one numbered item per page, blank at first. An item's icon,
 * found at row page − 1, is replaced whenever a picture comes from the loader or from a page just
 * rendered. Clicks on items are forwarded, and each scroll reports the first page visible.
 */
#include "window/thumbnailstrip.h"

#include "contract/converterprotocol.h"
#include "core/workspace.h"
#include "window/thumbnailloader.h"

#include <QImage>
#include <QListWidget>
#include <QScrollBar>

ThumbnailStrip::ThumbnailStrip(QListWidget *list, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_loader(new ThumbnailLoader(this))
{
    connect(m_loader, &ThumbnailLoader::thumbnailReady, this, &ThumbnailStrip::showPicture);
    connect(m_list, &QListWidget::clicked, this, &ThumbnailStrip::pageClicked);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // The item under the viewport's top-left corner; row 0 means page 1.
        const QModelIndex first = m_list->indexAt(QPoint(1, 1));
        if (first.isValid())
            emit scrolledTo(first.row() + 1);
    });
}

void ThumbnailStrip::showBlankPages(int pageCount)
{
    // Cancelled first so that no picture of an earlier load lands in the new items.
    m_loader->cancel();
    m_list->clear();
    if (pageCount <= 0)
        return;
    QPixmap blank(converterprotocol::kThumbnailSide, converterprotocol::kThumbnailSide);
    blank.fill(QColor(0xe8, 0xe8, 0xe8));
    const QIcon placeholder(blank);
    for (int page = 1; page <= pageCount; ++page)
        m_list->addItem(new QListWidgetItem(placeholder, QString::number(page)));
}

void ThumbnailStrip::showPageImages(int pageCount)
{
    showBlankPages(pageCount);
    QStringList imagePaths;
    for (int page = 1; page <= pageCount; ++page)
        imagePaths.append(workspace::pageImagePath(page));
    if (!imagePaths.isEmpty())
        m_loader->load(imagePaths);
}

void ThumbnailStrip::showRenderedPage(int page)
{
    // The converter's own small picture is read in no time; decoding the
    // page image instead is for a converter that writes none.
    QImage picture(workspace::pageThumbnailPath(page));
    if (picture.isNull())
        picture = ThumbnailLoader::thumbnail(workspace::pageImagePath(page));
    showPicture(page, picture);
}

void ThumbnailStrip::showPicture(int page, const QImage &image)
{
    QListWidgetItem *item = m_list->item(page - 1);
    // Pages below 1 or past the item count are ignored.
    if (!item)
        return;
    item->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

void ThumbnailStrip::highlight(int page)
{
    // Page 0 gives row −1, which clears the highlight.
    m_list->setCurrentRow(page - 1);
}

int ThumbnailStrip::highlightedPage() const
{
    return m_list->currentRow() + 1;
}
