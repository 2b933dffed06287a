#include "rendora/render/progresslines.h"

#include <cstdio>

void ProgressLines::announce(const std::vector<QSize> &pixelSizes)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::printf("pages %zu\n", pixelSizes.size());
    for (size_t i = 0; i < pixelSizes.size(); ++i)
        std::printf("size %zu %d %d\n", i + 1, pixelSizes[i].width(), pixelSizes[i].height());
    std::fflush(stdout);
}

void ProgressLines::pageDone(int pageNumber)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::printf("page %d\n", pageNumber);
    std::fflush(stdout);
}
