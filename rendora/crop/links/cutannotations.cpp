#include "rendora/crop/links/cutannotations.h"

#include "rendora/crop/links/annotationplacement.h"
#include "rendora/pdf/objectindex.h"
#include "rendora/pdf/pdfsyntax.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <utility>

namespace {

using Replacements = std::vector<std::pair<std::string, std::string>>;

// Pages worked out together on one thread: few enough that the two threads
// end together, many enough that handing them over costs nothing.
constexpr size_t kPagesInAChunk = 8;

std::string rectangleText(const PdfRect &rect)
{
    return "[" + pdfsyntax::numberText(rect.left) + " " + pdfsyntax::numberText(rect.bottom) + " "
           + pdfsyntax::numberText(rect.right) + " " + pdfsyntax::numberText(rect.top) + "]";
}

bool sameRectangle(const PdfRect &a, const PdfRect &b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// What one annotation of a page becomes, worked out without touching the cut,
// so that it can be worked out on any thread.
struct AnnotationOutcome
{
    // One copy on an output page: its dictionary written anew, or nothing
    // where the annotation goes as it is listed.
    struct Copy
    {
        int outputPage = -1;
        std::optional<std::string> text;
    };

    size_t index = 0; // in its page's list
    std::string_view item;
    std::optional<QPDFObjGen> id;
    std::optional<QPDFObjGen> popupOf; // a pop-up goes with its note, once the page's notes are placed
    bool isLink = false;
    bool isWidget = false;
    std::vector<Copy> copies; // none: left out
    NamesMet names;           // the named destinations its aims went through
};

using PageOutcome = std::vector<AnnotationOutcome>;

// Works out what becomes of a page's annotations.
class AnnotationReader
{
public:
    AnnotationReader(const PieceLocator &locator, const std::vector<std::string> &pieceReferences,
                     DestinationAimer aimer, SourceObjects &objects)
        : m_locator(locator)
        , m_pieceReferences(pieceReferences)
        , m_aimer(std::move(aimer))
        , m_objects(objects)
    {
    }

    PageOutcome read(int page, std::string_view annotsValue)
    {
        PageOutcome outcome;
        if (annotsValue.empty() || m_locator.piecesOf(page).empty())
            return outcome;
        const auto items = pdfsyntax::arrayItems(resolved(annotsValue, m_objects));
        if (!items)
            return outcome;
        for (size_t index = 0; index < items->size(); ++index) {
            AnnotationOutcome annotation;
            annotation.index = index;
            annotation.item = (*items)[index];
            annotation.id = pdfsyntax::referenceOf(annotation.item);
            readAnnotation(page, annotation);
            outcome.push_back(std::move(annotation));
        }
        return outcome;
    }

private:
    void readAnnotation(int page, AnnotationOutcome &annotation)
    {
        const std::optional<QPDFObjGen> &id = annotation.id;
        const std::string_view text = id ? m_objects.text(*id).value_or(std::string_view()) : annotation.item;
        const auto entries = pdfsyntax::dictionaryEntries(text);
        if (!entries)
            return;
        std::string decoded;
        const std::string_view subtype
            = pdfsyntax::nameView(pdfsyntax::valueOf(*entries, "Subtype"), decoded).value_or(std::string_view());
        const std::optional<QPDFObjGen> parent = pdfsyntax::referenceOf(pdfsyntax::valueOf(*entries, "Parent"));
        if (id && subtype == "Popup" && parent) {
            annotation.popupOf = parent;
            return;
        }
        const std::optional<PdfRect> rect = rectangleOf(pdfsyntax::valueOf(*entries, "Rect"), m_objects);
        if (!rect)
            return;
        const std::vector<PlacedAnnotation> placed = placeAnnotation(subtype, *rect, page, m_locator);
        if (placed.empty())
            return;
        Replacements changes;
        annotation.isLink = subtype == "Link";
        annotation.isWidget = subtype == "Widget";
        for (const bool isDest : {true, false}) {
            const char *key = isDest ? "Dest" : "A";
            const std::string_view value = pdfsyntax::valueOf(*entries, key);
            if (value.empty())
                continue;
            const Aim aim = isDest ? m_aimer.aimDestination(value, &annotation.names)
                                   : m_aimer.aimAction(value, &annotation.names);
            if (aim.outcome == Aim::Outcome::Nowhere && annotation.isLink)
                return; // a link to a place that is gone would only mislead
            if (aim.outcome != Aim::Outcome::Unchanged)
                changes.emplace_back(key, aim.text); // a field keeps working without its action
        }
        const bool hasPage = !pdfsyntax::valueOf(*entries, "P").empty();
        for (size_t copy = 0; copy < placed.size(); ++copy) {
            Replacements copyChanges = changes;
            if (hasPage)
                copyChanges.emplace_back("P", m_pieceReferences[size_t(placed[copy].outputPage)]);
            if (!sameRectangle(placed[copy].rect, *rect))
                copyChanges.emplace_back("Rect", rectangleText(placed[copy].rect));
            AnnotationOutcome::Copy placedCopy;
            placedCopy.outputPage = placed[copy].outputPage;
            if (!copyChanges.empty() || copy > 0)
                placedCopy.text = pdfsyntax::dictionaryText(*entries, copyChanges);
            annotation.copies.push_back(std::move(placedCopy));
        }
    }

    const PieceLocator &m_locator;
    const std::vector<std::string> &m_pieceReferences;
    DestinationAimer m_aimer;
    SourceObjects &m_objects;
};

// Writes what the pages' annotations became into the cut, page after page in
// the source's order, on the thread that writes the cut.
class AnnotationWriter
{
public:
    AnnotationWriter(const std::vector<std::string> &pieceReferences, SourceObjects &objects, CutObjects &cut)
        : m_pieceReferences(pieceReferences)
        , m_objects(objects)
        , m_cut(cut)
    {
        m_result.annots.resize(pieceReferences.size());
    }

    void write(const PageOutcome &page)
    {
        m_placed.clear();
        std::vector<const AnnotationOutcome *> popups;
        for (const AnnotationOutcome &annotation : page) {
            if (annotation.id && m_seen.get(*annotation.id) >= 0)
                continue; // listed twice, or on two pages: it is kept once
            if (annotation.id)
                m_seen.set(*annotation.id, 1);
            DestinationAimer::markUsed(annotation.names);
            if (annotation.popupOf)
                popups.push_back(&annotation);
            else
                place(annotation);
        }
        // Pop-ups go with the note they belong to, which may come later in the list.
        for (const AnnotationOutcome *popup : popups) {
            const int placed = m_firstPlace.get(*popup->popupOf);
            if (placed >= 0)
                keepPopup(*popup, placed);
        }
        // The pieces list their annotations in the source's order, which is
        // the order they are drawn and tabbed through in.
        if (!popups.empty())
            std::stable_sort(m_placed.begin(), m_placed.end(),
                             [](const Placed &a, const Placed &b) { return a.index < b.index; });
        for (const Placed &placed : m_placed) {
            std::string &annots = m_result.annots[size_t(placed.outputPage)];
            annots += ' ';
            annots += placed.entry;
        }
    }

    CutAnnotations take()
    {
        for (std::string &annots : m_result.annots) {
            if (!annots.empty())
                annots = "[" + annots + " ]";
        }
        return std::move(m_result);
    }

private:
    // An annotation's entry in the /Annots of an output page; index: its place
    // in its source page's list.
    struct Placed
    {
        size_t index;
        int outputPage;
        std::string entry;
    };

    // A changed annotation gets its new value under its own number, so that
    // what refers to it still finds it; further copies are new objects.
    void place(const AnnotationOutcome &annotation)
    {
        if (annotation.copies.empty())
            return;
        for (size_t copy = 0; copy < annotation.copies.size(); ++copy) {
            const AnnotationOutcome::Copy &placed = annotation.copies[copy];
            std::string entry;
            if (!placed.text) {
                entry = std::string(annotation.item);
            } else if (!annotation.id) {
                entry = *placed.text; // written where it was, inside /Annots
            } else {
                const QPDFObjGen target = copy == 0 ? *annotation.id : m_cut.reserve();
                m_cut.define(target, *placed.text);
                entry = pdfsyntax::referenceText(target);
            }
            m_placed.push_back({annotation.index, placed.outputPage, std::move(entry)});
        }
        if (annotation.id && !annotation.isLink) // a link has no pop-up
            m_firstPlace.set(*annotation.id, annotation.copies.front().outputPage);
        if (annotation.id && annotation.isWidget)
            m_result.keptWidgets.insert(*annotation.id);
    }

    void keepPopup(const AnnotationOutcome &popup, int outputPage)
    {
        const auto entries = pdfsyntax::dictionaryEntries(resolved(popup.item, m_objects));
        if (entries && !pdfsyntax::valueOf(*entries, "P").empty())
            m_cut.define(*popup.id,
                         pdfsyntax::dictionaryText(*entries, {{"P", m_pieceReferences[size_t(outputPage)]}}));
        m_placed.push_back({popup.index, outputPage, std::string(popup.item)});
    }

    const std::vector<std::string> &m_pieceReferences;
    SourceObjects &m_objects;
    CutObjects &m_cut;
    CutAnnotations m_result;
    ObjectIndex m_seen;           // every annotation met
    ObjectIndex m_firstPlace;     // annotation -> the output page of its first copy
    std::vector<Placed> m_placed; // the current page's
};

// The pages in chunks, read on two threads: this one from the first chunk
// on, writing each as soon as it is read, the other from the last chunk
// back, until they meet; then this one writes the other's. Neither waits for
// the other but for the chunk in hand when they meet, however busy the
// machine. The other thread reads through a reader of its own, and a chunk
// in which it missed an object is read again here.
class ChunkedReading
{
public:
    ChunkedReading(const std::vector<std::string> &pageAnnots, AnnotationReader &reader)
        : m_pageAnnots(pageAnnots)
        , m_reader(reader)
        , m_chunks((pageAnnots.size() + kPagesInAChunk - 1) / kPagesInAChunk)
        , m_states(std::make_unique<std::atomic<State>[]>(m_chunks.size()))
    {
        // Taken before the other thread starts, so that it reads at least
        // the last chunk, whenever it starts.
        m_states[m_chunks.size() - 1].store(State::Taken, std::memory_order_relaxed);
    }

    // On the other thread.
    void readOnOtherThread(AnnotationReader &reader, ConcurrentObjects &objects)
    {
        for (size_t chunk = m_chunks.size(); chunk-- > 0;) {
            if (chunk + 1 < m_chunks.size() && !take(chunk))
                return;
            objects.clearMissed();
            m_chunks[chunk] = readChunk(chunk, reader);
            m_states[chunk].store(objects.missed() ? State::Missed : State::Ready, std::memory_order_release);
        }
    }

    // On this thread, until it meets a chunk the other has taken.
    void readHere(AnnotationWriter &writer)
    {
        for (; m_written < m_chunks.size() && take(m_written); ++m_written) {
            m_chunks[m_written] = readChunk(m_written, m_reader);
            writeChunk(m_written, writer);
        }
    }

    // Once the other thread is done: writes its chunks.
    void writeRest(AnnotationWriter &writer)
    {
        for (; m_written < m_chunks.size(); ++m_written) {
            if (m_states[m_written].load(std::memory_order_acquire) != State::Ready)
                m_chunks[m_written] = readChunk(m_written, m_reader);
            writeChunk(m_written, writer);
        }
    }

private:
    enum class State : unsigned char { Free, Taken, Ready, Missed };

    bool take(size_t chunk)
    {
        State expected = State::Free;
        return m_states[chunk].compare_exchange_strong(expected, State::Taken, std::memory_order_acq_rel);
    }

    std::vector<PageOutcome> readChunk(size_t chunk, AnnotationReader &reader) const
    {
        std::vector<PageOutcome> pages;
        const size_t first = chunk * kPagesInAChunk;
        const size_t end = std::min(first + kPagesInAChunk, m_pageAnnots.size());
        for (size_t page = first; page < end; ++page)
            pages.push_back(reader.read(int(page), m_pageAnnots[page]));
        return pages;
    }

    void writeChunk(size_t chunk, AnnotationWriter &writer)
    {
        for (const PageOutcome &page : m_chunks[chunk])
            writer.write(page);
        m_chunks[chunk].clear();
    }

    const std::vector<std::string> &m_pageAnnots;
    AnnotationReader &m_reader;
    std::vector<std::vector<PageOutcome>> m_chunks;
    std::unique_ptr<std::atomic<State>[]> m_states;
    size_t m_written = 0;
};

} // namespace

CutAnnotations cutAnnotations(const std::vector<std::string> &pageAnnots, const PieceLocator &locator,
                              const std::vector<std::string> &pieceReferences, DestinationAimer &aimer,
                              SourceObjects &objects, CutObjects &cut)
{
    AnnotationReader reader(locator, pieceReferences, aimer, objects);
    AnnotationWriter writer(pieceReferences, objects, cut);
    std::unique_ptr<ConcurrentObjects> otherObjects
        = std::thread::hardware_concurrency() > 1 && pageAnnots.size() > kPagesInAChunk ? objects.concurrentReader()
                                                                                        : nullptr;
    if (!otherObjects) {
        for (size_t page = 0; page < pageAnnots.size(); ++page)
            writer.write(reader.read(int(page), pageAnnots[page]));
        return writer.take();
    }

    // Names are looked up on both threads: the tables are read here first.
    aimer.names().load();
    AnnotationReader otherReader(locator, pieceReferences, aimer.readingThrough(*otherObjects), *otherObjects);
    ChunkedReading reading(pageAnnots, reader);
    std::future<void> other
        = std::async(std::launch::async, [&] { reading.readOnOtherThread(otherReader, *otherObjects); });
    reading.readHere(writer);
    other.get();
    reading.writeRest(writer);
    return writer.take();
}
