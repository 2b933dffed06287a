#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// The order the render run's workers take pages in: from the first on, except
// that a page the editor asks for comes next, with the few after it that a
// reader turns to next. The page asked for itself also goes to a worker of
// its own, which waits for nothing else, so that the user does not wait for
// the pages the others are in the middle of. Each page is handed out once.
// Safe to use from any thread.
class PageQueue
{
public:
    // The pages after a requested one that come with it.
    static constexpr int kPagesAfterRequest = 3;

    explicit PageQueue(int pageCount);

    // The index (from 0) of the page to render next; -1 when every page has
    // been handed out.
    int next();
    // Page `index` (from 0) and the ones after it come before the rest; the
    // latest request comes first. An index outside the document or a page
    // handed out already changes nothing.
    void request(int index);

    // For the worker of pages asked for: the index of the latest page asked
    // for and not handed out yet, waiting for one; -1 once the queue is
    // closed.
    int nextAsked();
    // No more pages will be taken: `nextAsked` stops waiting.
    void close();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_handedOut;
    std::deque<int> m_requested;
    std::deque<int> m_asked;
    int m_nextInOrder = 0;
    bool m_closed = false;
};
