#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The document the window shows: its file, which of its pages have their
// images yet, the page image on screen and the zoom it is shown at. The page
// count and every page's layout are the cut plan's.
class OpenDocument
{
public:
    bool isOpen() const
    {
        return !m_path.isEmpty();
    }
    const QString &path() const
    {
        return m_path;
    }
    // The document being opened or shown from now on; its pages are whatever
    // the page folder holds until expectPages() says otherwise.
    // password: what opens a locked document, kept for its cut; never
    // written anywhere.
    void open(const QString &path, const QByteArray &password = QByteArray());
    const QByteArray &password() const
    {
        return m_password;
    }
    // No document: what the window shows at start-up.
    void close();

    // The converter has announced `pageCount` pages and renders them now:
    // none is rendered until markRendered().
    void expectPages(int pageCount);
    // False when the page was rendered already or is none of the run's.
    bool markRendered(int page);
    // The rendering is over: the images on disk are the document's.
    void renderingEnded();
    // Whether page `page` (from 1) has an image to show; pages not rendered
    // yet show a placeholder.
    bool isRendered(int page) const;
    int renderedCount() const
    {
        return m_renderedCount;
    }
    // Whether a run announced pages and rendered every one of them.
    bool allAnnouncedRendered() const
    {
        return !m_rendered.isEmpty() && m_renderedCount == m_rendered.size();
    }
    // Whether a run has announced the pages it renders.
    bool pagesAnnounced() const
    {
        return !m_rendered.isEmpty();
    }

    // The page image on screen, and the zoom it is shown at: fitted to the
    // view unless the user chose one.
    QString currentImage;
    float zoom = 1.0f;
    bool manualZoom = false;

private:
    QString m_path;
    QByteArray m_password;
    QVector<bool> m_rendered;
    int m_renderedCount = 0;
};
