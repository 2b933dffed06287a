#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// The order the render run's workers take pages in: from the first on, except
// that a page the editor asks for comes next, with the few after it that a
// reader turns to next. The page asked for itself also goes to a worker of
// its own, which waits for nothing else, so that the user does not wait for
// the pages the others are in the middle of; while it renders, the others
// leave it a processor. Each page is handed out once. Safe to use from any
// thread.
class PageQueue
{
public:
    // The pages after a requested one that come with it.
    static constexpr int kPagesAfterRequest = 3;

    // `workerCount` workers besides the worker of pages asked for take pages
    // with `next`, one a processor.
    PageQueue(int pageCount, int workerCount);

    // The index (from 0) of the page to render next; -1 when every page has
    // been handed out. While a page asked for is being rendered, waits until
    // fewer than `workerCount - 1` of the others' pages are: an index page of
    // a large book takes poppler half a second, and shared three ways on two
    // processors the page the user waits for took twice that.
    int next();
    // The page `index` handed out is written or given up: `next` and
    // `nextAsked` hand out each page once, and each is finished once.
    void finished(int index);
    // Page `index` (from 0) and the ones after it come before the rest; the
    // latest request comes first. An index outside the document or a page
    // handed out already changes nothing.
    void request(int index);

    // For the worker of pages asked for: the index of the latest page asked
    // for and not handed out yet, waiting for one; -1 once the queue is
    // closed.
    int nextAsked();
    // Waits until a page is finished; false once the queue is closed.
    bool waitForAPageDone();
    // No more pages will be taken: `nextAsked` and `waitForAPageDone` stop
    // waiting.
    void close();

private:
    // The page `next` hands out next, or -1; holds the lock.
    int nextUnhandled();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_handedOut;
    std::deque<int> m_requested;
    std::deque<int> m_asked;
    int m_nextInOrder = 0;
    // The others' pages being rendered, and the most of them beside a page
    // asked for.
    int m_othersRendering = 0;
    int m_othersBesideAsked;
    // The page asked for being rendered, or -1.
    int m_askedRendering = -1;
    int m_finishedCount = 0;
    bool m_closed = false;
};
