#pragma once

#include <QSize>

#include <mutex>
#include <vector>

// The render run's report on standard output, in the progress lines of
// contract/converterprotocol.h, read by the editor while the run goes on so
// that it can show page 1 long before the last page exists. Every line is
// flushed at once, and a page's line is written after its files are renamed
// into place. The page lines come from the rendering threads, so they are
// written under a lock.
class ProgressLines
{
public:
    void announce(const std::vector<QSize> &pixelSizes);
    void pageDone(int pageNumber);

private:
    std::mutex m_mutex;
};
