#pragma once

#include "rendora/crop/plan/piecelocator.h"
#include "rendora/pdf/pagegeometry.h"
#include "rendora/pdf/pdfsyntax.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class DestinationAimer;
class FileObjects;

// One item of a page's /Annots as read ahead: its dictionary (nothing when
// it is none) and its /Rect (nothing when it has none that reads).
struct AnnotationRead
{
    std::optional<std::vector<pdfsyntax::Entry>> entries;
    std::optional<PdfRect> rect;
};

// A page's /Annots as read ahead: its items, and what each one holds. Its
// text stays valid as long as the objects it was read from.
struct PageAnnotationsRead
{
    std::vector<std::string_view> items;
    std::vector<AnnotationRead> annotations; // by item
};

// A page's /Annots value (as written) read from the file alone: nothing when
// any object it leads to does not read that way (the cut's own reading may
// then ask qpdf). What the page's items are, and what each one holds, is
// what the cut reads through text() where this gives something.
std::optional<PageAnnotationsRead> readFromFile(std::string_view annotsValue, FileObjects &objects);

// Reads the annotations of the pages the cut keeps on a thread of its own,
// in page order, while the cut works through them: finding the entries and
// rectangles of a manual's forty thousand links is a third of what cutting
// them costs. The thread reads from the file alone (FileObjects::fileText());
// a page where any object would need qpdf is left to the cut, as is a page
// the cut comes to before the thread does. Either way the cut gets what its
// own reading gives. The thread ends with this reader.
class AnnotationsAhead
{
public:
    // pageAnnots: per source page, its /Annots value as written (empty for
    // none). aimer, where given, has the named destinations the links of a
    // page lead to aimed once the page is read (aimNameAhead()). All must
    // outlive this reader.
    AnnotationsAhead(const std::vector<std::string> &pageAnnots, const PieceLocator &locator, FileObjects &objects,
                     DestinationAimer *aimer = nullptr);
    ~AnnotationsAhead();

    // The page as read ahead, or nothing: then the caller reads it itself
    // (and this thread no longer will). Asked once for each page.
    std::optional<PageAnnotationsRead> take(int page);

private:
    enum class State : unsigned char { NotRead, Reading, Read, LeftToTheCut };
    void readAhead();

    const std::vector<std::string> &m_pageAnnots;
    const PieceLocator &m_locator;
    FileObjects &m_objects;
    DestinationAimer *m_aimer;
    // By page. A page is written by this thread while it is Reading, and
    // taken by the cut once it is Read; the cut waits for the end of a
    // Reading under the mutex.
    std::vector<std::optional<PageAnnotationsRead>> m_pages;
    std::unique_ptr<std::atomic<State>[]> m_states;
    std::mutex m_mutex;
    std::condition_variable m_pageRead;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
