/*
 * Lines are built outside the lock, then written and flushed under it, so output from several
 * threads never interleaves within a line.
 */
#include "rendora/render/progresslines.h"

#include "contract/converterprotocol.h"

#include <cstdio>

namespace {

void print(const QByteArray &lines)
{
    std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout);
    std::fflush(stdout);
}

} // namespace

void ProgressLines::announce(const std::vector<QSize> &pixelSizes)
{
    // The pages line comes first, then one size line per page numbered from 1, all written in a
    // single call.
    QByteArray lines = converterprotocol::pagesLine(int(pixelSizes.size()));
    for (size_t i = 0; i < pixelSizes.size(); ++i)
        lines += converterprotocol::sizeLine(int(i) + 1, pixelSizes[i]);
    const std::lock_guard<std::mutex> lock(m_mutex);
    print(lines);
}

void ProgressLines::pageDone(int pageNumber)
{
    const QByteArray line = converterprotocol::pageDoneLine(pageNumber);
    const std::lock_guard<std::mutex> lock(m_mutex);
    print(line);
}
