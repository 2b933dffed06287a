#pragma once

#include <QFutureSynchronizer>

// Takes the last document's page files (image, text and thumbnail of pages 1
// to 1999) out of the page folder at once, so that a new run starts on an
// empty folder. Unlinking a long book's page images keeps the disk busy for a
// second or more; the files are therefore only moved into a folder of their
// own, which a worker thread then deletes. The destructor waits for it.
class PageFileRemoval
{
public:
    void removeAll();

private:
    QFutureSynchronizer<void> m_deleting;
};
