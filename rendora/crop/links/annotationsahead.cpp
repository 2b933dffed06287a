/*
 * Reads the /Annots of the kept pages on a background thread while the cut works through them. The
 * constructor starts readAhead(), which walks the pages in order and moves each page's atomic
 * state from NotRead to Reading and then to Read or LeftToTheCut. take(), on the cut's thread,
 * claims a page still NotRead for the cut, or waits out a Reading under the mutex and condition
 * variable. Once a page is handed over, the thread aims the named destinations of its annotations
 * through the aimer. The destructor raises the stop flag and joins, so the thread ends at the next
 * page.
 */
#include "rendora/crop/links/annotationsahead.h"

#include "rendora/crop/links/destinationaimer.h"
#include "rendora/crop/links/filetextobjects.h"
#include "rendora/pdf/fileobjects.h"

#include <new>

namespace {

// The /Dest and /A values of a page's annotations (true for an action).
std::vector<std::pair<std::string_view, bool>> targetsOf(const PageAnnotationsRead &page)
{
    std::vector<std::pair<std::string_view, bool>> targets;
    for (const AnnotationRead &annotation : page.annotations) {
        if (!annotation.entries)
            continue;
        // Both /Dest and /A are collected when an annotation has both.
        for (const bool isAction : {false, true}) {
            const std::string_view value = pdfsyntax::valueOf(*annotation.entries, isAction ? "A" : "Dest");
            if (!value.empty())
                targets.emplace_back(value, isAction);
        }
    }
    return targets;
}

} // namespace

std::optional<PageAnnotationsRead> readFromFile(std::string_view annotsValue, FileObjects &fileObjects)
{
    FileTextObjects objects(fileObjects);
    PageAnnotationsRead found;
    // An /Annots that is no array gives no items, as the cut reads it.
    if (auto items = pdfsyntax::arrayItems(resolved(annotsValue, objects)))
        found.items = std::move(*items);
    found.annotations.reserve(found.items.size());
    for (const std::string_view item : found.items) {
        const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(item);
        // An item whose object does not read leaves the text empty and so no entries; missed()
        // below then drops the whole page.
        const std::string_view text = id ? objects.text(*id).value_or(std::string_view()) : item;
        AnnotationRead annotation;
        annotation.entries = pdfsyntax::dictionaryEntries(text);
        if (annotation.entries)
            annotation.rect = rectangleOf(pdfsyntax::valueOf(*annotation.entries, "Rect"), objects);
        found.annotations.push_back(std::move(annotation));
    }
    // Any object the file alone could not give leaves the page to the cut, which reads it its own
    // way.
    if (objects.missed())
        return std::nullopt;
    return found;
}

AnnotationsAhead::AnnotationsAhead(const std::vector<std::string> &pageAnnots, const PieceLocator &locator,
                                   FileObjects &objects, DestinationAimer *aimer)
    : m_pageAnnots(pageAnnots)
    , m_locator(locator)
    , m_objects(objects)
    , m_aimer(aimer)
    , m_pages(pageAnnots.size())
    , m_states(std::make_unique<std::atomic<State>[]>(pageAnnots.size()))
{
    // m_thread is the last member, so every other one, m_states included, is built before the
    // thread starts.
    m_thread = std::thread([this] { readAhead(); });
}

AnnotationsAhead::~AnnotationsAhead()
{
    // Relaxed is enough: the flag is checked only at the start of each page, and join() waits for
    // a page in progress to finish.
    m_stop.store(true, std::memory_order_relaxed);
    m_thread.join();
}

std::optional<PageAnnotationsRead> AnnotationsAhead::take(int page)
{
    if (page < 0 || size_t(page) >= m_pages.size())
        return std::nullopt;
    std::atomic<State> &state = m_states[size_t(page)];
    State expected = State::NotRead;
    // A page still NotRead is claimed for the cut here; the thread's own exchange then fails and
    // it passes the page by.
    if (state.compare_exchange_strong(expected, State::LeftToTheCut, std::memory_order_acq_rel))
        return std::nullopt;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The final state is stored under the same mutex, so a change made between the load in the
        // predicate and the wait cannot be missed.
        m_pageRead.wait(lock, [&state] { return state.load(std::memory_order_acquire) != State::Reading; });
    }
    if (state.load(std::memory_order_acquire) != State::Read)
        return std::nullopt;
    // Moved out: each page is meant to be taken once.
    return std::move(m_pages[size_t(page)]);
}

void AnnotationsAhead::readAhead()
{
    for (size_t page = 0; page < m_pages.size(); ++page) {
        if (m_stop.load(std::memory_order_relaxed))
            return;
        State expected = State::NotRead;
        // Pages with no /Annots or no kept piece are left NotRead, for take() to claim.
        if (m_pageAnnots[page].empty() || m_locator.piecesOf(int(page)).empty()
            || !m_states[page].compare_exchange_strong(expected, State::Reading, std::memory_order_acq_rel))
            continue;
        std::optional<PageAnnotationsRead> found;
        try {
            // Only std::bad_alloc is caught here, and then found stays empty.
            found = readFromFile(m_pageAnnots[page], m_objects);
        } catch (const std::bad_alloc &) {
            // Left to the cut, which reads with the process's own guard.
        }
        const bool read = found.has_value();
        // Taken before the page is handed over, which the cut may then take.
        const std::vector<std::pair<std::string_view, bool>> targets
            = read && m_aimer ? targetsOf(*found) : std::vector<std::pair<std::string_view, bool>>();
        if (read)
            m_pages[page] = std::move(found);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Stored under the mutex that take() waits on, before notify_all(), so a waiting
            // take() wakes to a settled state.
            m_states[page].store(read ? State::Read : State::LeftToTheCut, std::memory_order_release);
        }
        m_pageRead.notify_all();
        // After the page is handed over: the cut aims whatever name this
        // thread has not come to yet, and waits only for one it has in hand.
        try {
            // Runs only after notify_all(), so a take() waiting on this page is not held up by the
            // aiming.
            for (const auto &[value, isAction] : targets)
                m_aimer->aimNameAhead(value, isAction, m_objects);
        } catch (const std::bad_alloc &) {
            // The cut aims them.
        }
    }
}
