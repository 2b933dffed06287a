/*
 * Hands out page indexes under one mutex, with one condition variable to wake waiters on every
 * change. In-order workers call next(); the dedicated worker calls nextAsked(); each taker calls
 * finished() once per page. request() feeds both m_asked and m_requested, and close() releases
 * waiters in nextAsked() and waitForAPageDone().
 */
#include "rendora/render/pagequeue.h"

// Negative counts clamp to 0. With workerCount 4, up to 3 others may render beside an asked page;
// with 1, the only other worker waits until the asked page finishes.
PageQueue::PageQueue(int pageCount, int workerCount)
    : m_handedOut(size_t(pageCount > 0 ? pageCount : 0), false)
    , m_othersBesideAsked(workerCount > 1 ? workerCount - 1 : 0)
{
}

int PageQueue::next()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        const int index = nextUnhandled();
        if (index < 0)
            return -1;
        // With workerCount 3, two others rendering and an asked page under way, a third caller
        // waits here until finished() lowers the count.
        if (m_askedRendering < 0 || m_othersRendering < m_othersBesideAsked) {
            m_handedOut[size_t(index)] = true;
            ++m_othersRendering;
            return index;
        }
        m_changed.wait(lock);
    }
}

int PageQueue::nextUnhandled()
{
    // Stale requests are popped lazily. A live one is returned without popping and is only dropped
    // once it has been handed out.
    while (!m_requested.empty()) {
        const int index = m_requested.front();
        if (!m_handedOut[size_t(index)])
            return index;
        m_requested.pop_front();
    }
    const int count = int(m_handedOut.size());
    while (m_nextInOrder < count && m_handedOut[size_t(m_nextInOrder)])
        ++m_nextInOrder;
    return m_nextInOrder < count ? m_nextInOrder : -1;
}

void PageQueue::finished(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The asked page is told apart by its index alone; any other finished page lowers the others'
    // count.
    if (index == m_askedRendering)
        m_askedRendering = -1;
    else
        --m_othersRendering;
    ++m_finishedCount;
    m_changed.notify_all();
}

bool PageQueue::waitForAPageDone()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_finishedCount is never reset, so once any page has finished, this returns without waiting.
    m_changed.wait(lock, [this] { return m_finishedCount > 0 || m_closed; });
    return !m_closed;
}

void PageQueue::request(int index)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const int count = int(m_handedOut.size());
    if (index < 0 || index >= count)
        return;
    if (!m_handedOut[size_t(index)]) {
        m_asked.push_front(index);
        m_changed.notify_all();
    }
    // In front of what was asked before, in reading order among themselves.
    const int last = index + kPagesAfterRequest < count ? index + kPagesAfterRequest : count - 1;
    // Pushing from the last page back to index leaves them at the front in reading order:
    // request(10) gives 10, 11, 12, 13.
    for (int page = last; page >= index; --page) {
        if (!m_handedOut[size_t(page)])
            m_requested.push_front(page);
    }
}

int PageQueue::nextAsked()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        while (!m_asked.empty()) {
            const int index = m_asked.front();
            m_asked.pop_front();
            if (!m_handedOut[size_t(index)]) {
                m_handedOut[size_t(index)] = true;
                m_askedRendering = index;
                return index;
            }
        }
        if (m_closed)
            return -1;
        m_changed.wait(lock);
    }
}

void PageQueue::close()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}
