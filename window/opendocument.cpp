/*
 * Keeps one flag per page a run announced, with m_renderedCount equal to the number set. An empty
 * flag list means no run announced pages, so isRendered() counts every page as rendered.
 */
#include "window/opendocument.h"

void OpenDocument::open(const QString &path, const QByteArray &password)
{
    m_path = path;
    m_password = password;
    renderingEnded();
}

void OpenDocument::close()
{
    m_path.clear();
    m_password.clear();
    currentImage.clear();
    renderingEnded();
}

void OpenDocument::expectPages(int pageCount)
{
    m_rendered = QVector<bool>(pageCount, false);
    m_renderedCount = 0;
}

bool OpenDocument::markRendered(int page)
{
    // A duplicate or out-of-range page changes nothing.
    if (page < 1 || page > m_rendered.size() || m_rendered[page - 1])
        return false;
    m_rendered[page - 1] = true;
    ++m_renderedCount;
    return true;
}

void OpenDocument::renderingEnded()
{
    m_rendered.clear();
    m_renderedCount = 0;
}

bool OpenDocument::isRendered(int page) const
{
    return m_rendered.isEmpty() || m_rendered.value(page - 1, false);
}
