#pragma once

#include <deque>
#include <mutex>
#include <vector>

// The order the render run's workers take pages in: from the first on, except
// that a page the editor asks for comes next, with the few after it that a
// reader turns to next. Each page is handed out once. Safe to use from any
// thread.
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

private:
    std::mutex m_mutex;
    std::vector<bool> m_handedOut;
    std::deque<int> m_requested;
    int m_nextInOrder = 0;
};
