/*
 * A detached thread reads standard input in chunks, splits it into lines, and turns each valid
 * "page N" line into queue->request(N - 1).
 */
#include "rendora/render/pagerequests.h"

#include "contract/converterprotocol.h"
#include "rendora/render/pagequeue.h"
#include "rendora/run/platform.h"

#include <QByteArray>

#include <thread>

namespace {

// No request line is longer; anything longer is not one and is dropped.
constexpr qsizetype kLongestLine = 64;

void readRequests(const std::shared_ptr<PageQueue> &queue)
{
    QByteArray pending;
    char buffer[256];
    for (;;) {
        const long got = platform::readStandardInput(buffer, sizeof buffer);
        if (got <= 0)
            return;
        pending.append(buffer, qsizetype(got));
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            // A zero result skips the line; lines are dropped after parsing, whatever their
            // content.
            if (const int page = converterprotocol::readPageRequest(pending.left(end)))
                queue->request(page - 1);
            pending.remove(0, end + 1);
        }
        // A partial line longer than kLongestLine is thrown away rather than grown without bound.
        if (pending.size() > kLongestLine)
            pending.clear();
    }
}

} // namespace

void listenForPageRequests(std::shared_ptr<PageQueue> queue)
{
    // The lambda owns the moved shared_ptr, so the queue outlives renderDocument() for as long as
    // this thread runs.
    std::thread([queue = std::move(queue)] { readRequests(queue); }).detach();
}
