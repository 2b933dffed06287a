#pragma once

#include <QSize>

#include <mutex>
#include <vector>

// The render run's report on standard output, read by the editor while the
// run goes on so that it can show page 1 long before the last page exists:
//
//     pages N             the page count, first of all
//     size K W H          page K's image is W x H pixels, for K = 1 ... N
//     page K              page K's files are complete (written after the rename)
//
// One line each, ASCII, ended by "\n" and flushed at once. An attempt that is
// retried (from a repaired copy) starts again with its own "pages" line. The
// page lines come from the rendering threads, so they are written under a lock.
class ProgressLines
{
public:
    void announce(const std::vector<QSize> &pixelSizes);
    void pageDone(int pageNumber);

private:
    std::mutex m_mutex;
};
