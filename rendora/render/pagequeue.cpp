#include "rendora/render/pagequeue.h"

PageQueue::PageQueue(int pageCount)
    : m_handedOut(size_t(pageCount > 0 ? pageCount : 0), false)
{
}

int PageQueue::next()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_requested.empty()) {
        const int index = m_requested.front();
        m_requested.pop_front();
        if (!m_handedOut[size_t(index)]) {
            m_handedOut[size_t(index)] = true;
            return index;
        }
    }
    const int count = int(m_handedOut.size());
    while (m_nextInOrder < count && m_handedOut[size_t(m_nextInOrder)])
        ++m_nextInOrder;
    if (m_nextInOrder == count)
        return -1;
    m_handedOut[size_t(m_nextInOrder)] = true;
    return m_nextInOrder++;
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
