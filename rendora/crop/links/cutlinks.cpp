/*
 * Gathers what the source's pages and catalog give for links, bookmarks, notes, form and page
 * labels, and turns it into the cut's /Annots arrays and catalog entries. linkSourcesOf() keeps
 * each value as written text. cutLinks() builds a single DestinationAimer over a page index and
 * the pieces' references, and hands it to the annotation, outline and opening-action cutting, so
 * all of them aim at the same pieces and share the named destinations it records. The form is cut
 * after the annotations because it needs the widgets they kept. The used /Dests and name tree are
 * read from the aimer only after every user has aimed through it.
 */
#include "rendora/crop/links/cutlinks.h"

#include "rendora/crop/links/cutannotations.h"
#include "rendora/crop/links/cutform.h"
#include "rendora/crop/links/cutoutline.h"
#include "rendora/crop/links/destinationaimer.h"
#include "rendora/crop/links/nameddestinations.h"
#include "rendora/pdf/objectindex.h"
#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/pdfsyntax.h"

#include <map>

namespace {

std::string givenText(QPDFObjectHandle value)
{
    return isGiven(value) ? objectText(value) : std::string();
}

// The cut's /OpenAction: a destination or an action, aimed as a link's is.
// Empty where it led to a place the cut does not keep.
std::string cutOpenAction(std::string_view value, DestinationAimer &aimer, SourceObjects &objects)
{
    if (value.empty())
        return std::string();
    // A dictionary, whether given directly or through a reference, is taken as an action; anything
    // else, such as an array or a name, is taken as a destination.
    const Aim aim
        = pdfsyntax::isDictionary(resolved(value, objects)) ? aimer.aimAction(value) : aimer.aimDestination(value);
    switch (aim.outcome) {
    case Aim::Outcome::Unchanged:
        return std::string(value);
    case Aim::Outcome::Changed:
        return aim.text;
    // Dropped so that the cut does not open at a place it does not keep.
    case Aim::Outcome::Nowhere:
        break;
    }
    return std::string();
}

} // namespace

LinkSources linkSourcesOf(const std::vector<SourcePage> &pages, SourceObjects &objects, QPDFObjectHandle catalog)
{
    LinkSources sources;
    for (SourcePage page : pages) {
        sources.pages.push_back(page.id);
        // As text where the page is an object of its own: qpdf would parse
        // the page's whole object stream.
        const std::optional<std::string_view> text
            = page.id.isIndirect() ? objects.text(page.id) : std::optional<std::string_view>();
        if (const auto entries = text ? pdfsyntax::dictionaryEntries(*text) : std::nullopt)
            sources.pageAnnots.emplace_back(pdfsyntax::valueOf(*entries, "Annots"));
        else
            sources.pageAnnots.push_back(page.dictionary.isDictionary() ? givenText(page.dictionary.getKey("/Annots"))
                                                                        : std::string());
    }
    sources.outlines = givenText(catalog.getKey("/Outlines"));
    sources.dests = givenText(catalog.getKey("/Dests"));
    QPDFObjectHandle names = catalog.getKey("/Names");
    sources.nameTree = names.isDictionary() ? givenText(names.getKey("/Dests")) : std::string();
    sources.acroForm = givenText(catalog.getKey("/AcroForm"));
    sources.openAction = givenText(catalog.getKey("/OpenAction"));
    sources.pageLabels = pageLabelsOf(catalog, pages.size());
    sources.opensOutline = catalog.getKey("/PageMode").isNameAndEquals("/UseOutlines");
    return sources;
}

CutLinks cutLinks(const LinkSources &sources, const PieceLocator &locator, const std::vector<QPDFObjGen> &piecePages,
                  SourceObjects &objects, CutObjects &cut)
{
    ObjectIndex pageIndex;
    // Only indirect page objects can be looked up by reference. Where the same object appears at
    // two positions, the first index holds, so a destination at it goes to the earlier page.
    for (size_t i = 0; i < sources.pages.size(); ++i) {
        if (sources.pages[i].isIndirect() && pageIndex.get(sources.pages[i]) < 0)
            pageIndex.set(sources.pages[i], int(i));
    }
    std::vector<std::string> pieceReferences;
    pieceReferences.reserve(piecePages.size());
    for (const QPDFObjGen &page : piecePages)
        pieceReferences.push_back(pdfsyntax::referenceText(page));

    NamedDestinations named(sources.dests, sources.nameTree, objects);
    DestinationAimer aimer(locator, pageIndex, pieceReferences, named, objects);
    CutAnnotations annotations = cutAnnotations(sources.pageAnnots, locator, pieceReferences, aimer, objects, cut);
    const std::string outlines = cutOutline(sources.outlines, aimer, objects, cut);
    // Runs after cutAnnotations() because the fields that stay are decided by the widgets it
    // placed.
    const std::string form = cutForm(sources.acroForm, annotations.keptWidgets, objects, cut);
    const std::string openAction = cutOpenAction(sources.openAction, aimer, objects);
    const std::string labels = cutPageLabels(sources.pageLabels, locator, piecePages.size());

    CutLinks links;
    links.annots = std::move(annotations.annots);
    if (!outlines.empty()) {
        links.catalogEntries += " /Outlines " + outlines;
        if (sources.opensOutline)
            links.catalogEntries += " /PageMode /UseOutlines";
    }
    // Read only after the annotations, outline and opening action have all aimed, so it holds
    // every plain destination they used.
    const std::string dests = aimer.usedDestsDictionary();
    if (!dests.empty())
        links.catalogEntries += " /Dests " + dests;
    if (!form.empty())
        links.catalogEntries += " /AcroForm " + form;
    if (!openAction.empty())
        links.catalogEntries += " /OpenAction " + openAction;
    if (!labels.empty()) {
        // An object of its own: a reader opening the cut (the check that it
        // reads back, among others) parses the catalog at once, and a label
        // for each of thousands of pieces would make that a hundred
        // kilobytes of it.
        const QPDFObjGen labelsId = cut.reserve();
        cut.define(labelsId, labels);
        links.catalogEntries += " /PageLabels " + pdfsyntax::referenceText(labelsId);
    }
    // Written last, into cut, so the tree holds every name that any aiming above resolved.
    links.nameTree = aimer.writeUsedNameTree(cut);
    return links;
}
