#include "rendora/crop/links/cutannotations.h"

#include "rendora/crop/links/annotationplacement.h"
#include "rendora/pdf/objectindex.h"
#include "rendora/pdf/pdfsyntax.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using Replacements = std::vector<std::pair<std::string, std::string>>;

std::string rectangleText(const PdfRect &rect)
{
    return "[" + pdfsyntax::numberText(rect.left) + " " + pdfsyntax::numberText(rect.bottom) + " "
           + pdfsyntax::numberText(rect.right) + " " + pdfsyntax::numberText(rect.top) + "]";
}

bool sameRectangle(const PdfRect &a, const PdfRect &b)
{
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

class AnnotationCutter
{
public:
    AnnotationCutter(const PieceLocator &locator, const std::vector<std::string> &pieceReferences,
                     DestinationAimer &aimer, SourceObjects &objects, CutObjects &cut)
        : m_locator(locator)
        , m_pieceReferences(pieceReferences)
        , m_aimer(aimer)
        , m_objects(objects)
        , m_cut(cut)
    {
        m_result.annots.resize(pieceReferences.size());
    }

    void cutPage(int page, std::string_view annotsValue)
    {
        if (m_locator.piecesOf(page).empty())
            return;
        const auto items = pdfsyntax::arrayItems(resolved(annotsValue, m_objects));
        if (!items)
            return;
        m_placed.clear();
        // Pop-ups go with the note they belong to, which may come later in the list.
        std::vector<std::pair<size_t, QPDFObjGen>> popups;
        for (size_t index = 0; index < items->size(); ++index) {
            const std::string_view item = (*items)[index];
            const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(item);
            if (id && m_seen.get(*id) >= 0)
                continue; // listed twice, or on two pages: it is kept once
            if (id)
                m_seen.set(*id, 1);
            const std::string_view text = id ? m_objects.text(*id).value_or(std::string_view()) : item;
            const auto entries = pdfsyntax::dictionaryEntries(text);
            if (!entries)
                continue;
            std::string decoded;
            const std::string_view subtype
                = pdfsyntax::nameView(pdfsyntax::valueOf(*entries, "Subtype"), decoded).value_or(std::string_view());
            const std::optional<QPDFObjGen> parent = pdfsyntax::referenceOf(pdfsyntax::valueOf(*entries, "Parent"));
            if (id && subtype == "Popup" && parent)
                popups.emplace_back(index, *parent);
            else
                cutAnnotation(index, page, item, id, *entries, subtype);
        }
        for (const auto &[index, parent] : popups) {
            const int placed = m_firstPlace.get(parent);
            if (placed >= 0)
                keepPopup(index, (*items)[index], placed);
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

    void cutAnnotation(size_t index, int page, std::string_view item, std::optional<QPDFObjGen> id,
                       const std::vector<pdfsyntax::Entry> &entries, std::string_view subtype)
    {
        const std::optional<PdfRect> rect = rectangleOf(pdfsyntax::valueOf(entries, "Rect"), m_objects);
        if (!rect)
            return;
        const std::vector<PlacedAnnotation> placed = placeAnnotation(subtype, *rect, page, m_locator);
        if (placed.empty())
            return;
        Replacements changes;
        const bool isLink = subtype == "Link";
        for (const bool isDest : {true, false}) {
            const char *key = isDest ? "Dest" : "A";
            const std::string_view value = pdfsyntax::valueOf(entries, key);
            if (value.empty())
                continue;
            const Aim aim = isDest ? m_aimer.aimDestination(value) : m_aimer.aimAction(value);
            if (aim.outcome == Aim::Outcome::Nowhere && isLink)
                return; // a link to a place that is gone would only mislead
            if (aim.outcome != Aim::Outcome::Unchanged)
                changes.emplace_back(key, aim.text); // a field keeps working without its action
        }
        const bool hasPage = !pdfsyntax::valueOf(entries, "P").empty();
        for (size_t copy = 0; copy < placed.size(); ++copy) {
            Replacements copyChanges = changes;
            if (hasPage)
                copyChanges.emplace_back("P", m_pieceReferences[size_t(placed[copy].outputPage)]);
            if (!sameRectangle(placed[copy].rect, *rect))
                copyChanges.emplace_back("Rect", rectangleText(placed[copy].rect));
            std::string entry;
            if (copyChanges.empty() && copy == 0) {
                entry = std::string(item);
            } else if (!id) {
                entry = pdfsyntax::dictionaryText(entries, copyChanges); // written where it was, inside /Annots
            } else {
                const QPDFObjGen target = copy == 0 ? *id : m_cut.reserve();
                m_cut.define(target, pdfsyntax::dictionaryText(entries, copyChanges));
                entry = pdfsyntax::referenceText(target);
            }
            m_placed.push_back({index, placed[copy].outputPage, std::move(entry)});
        }
        if (id && !isLink) // a link has no pop-up
            m_firstPlace.set(*id, placed.front().outputPage);
        if (id && subtype == "Widget")
            m_result.keptWidgets.insert(*id);
    }

    void keepPopup(size_t index, std::string_view item, int outputPage)
    {
        const QPDFObjGen id = *pdfsyntax::referenceOf(item);
        const auto entries = pdfsyntax::dictionaryEntries(resolved(item, m_objects));
        if (entries && !pdfsyntax::valueOf(*entries, "P").empty())
            m_cut.define(id, pdfsyntax::dictionaryText(*entries, {{"P", m_pieceReferences[size_t(outputPage)]}}));
        m_placed.push_back({index, outputPage, std::string(item)});
    }

    const PieceLocator &m_locator;
    const std::vector<std::string> &m_pieceReferences;
    DestinationAimer &m_aimer;
    SourceObjects &m_objects;
    CutObjects &m_cut;
    CutAnnotations m_result;
    ObjectIndex m_seen;           // every annotation met
    ObjectIndex m_firstPlace;     // annotation -> the output page of its first copy
    std::vector<Placed> m_placed; // the current page's
};

} // namespace

CutAnnotations cutAnnotations(const std::vector<std::string> &pageAnnots, const PieceLocator &locator,
                              const std::vector<std::string> &pieceReferences, DestinationAimer &aimer,
                              SourceObjects &objects, CutObjects &cut)
{
    AnnotationCutter cutter(locator, pieceReferences, aimer, objects, cut);
    for (size_t page = 0; page < pageAnnots.size(); ++page) {
        if (!pageAnnots[page].empty())
            cutter.cutPage(int(page), pageAnnots[page]);
    }
    CutAnnotations result = cutter.take();
    for (std::string &annots : result.annots) {
        if (!annots.empty())
            annots = "[" + annots + " ]";
    }
    return result;
}
