#include "rendora/crop/write/piecepages.h"

#include "rendora/crop/plan/boxplan.h"
#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/pdfsyntax.h"
#include "rendora/pdf/sourcepages.h"

#include <optional>

namespace {

std::string rectangleText(const PdfRect &rect)
{
    std::string text = "[";
    for (const double value : {rect.left, rect.bottom, rect.right, rect.top})
        text += " " + pdfsyntax::numberText(value);
    return text + " ]";
}

} // namespace

PiecePages::PiecePages(CutObjects &cut, SourceObjects &source, size_t pieceCount, IndirectResources resources)
    : m_cut(cut)
    , m_source(source)
    , m_indirectResources(resources)
    , m_treeId(cut.reserve())
{
    m_pageIds.reserve(pieceCount);
    for (size_t i = 0; i < pieceCount; ++i)
        m_pageIds.push_back(cut.reserve());
}

void PiecePages::add(const SourcePage &page, const CutPiece &piece, const std::string &annots)
{
    auto found = m_shared.find(piece.page);
    if (found == m_shared.end())
        found = m_shared.emplace(piece.page, sharedOf(page)).first;
    const Shared &shared = found->second;
    std::string text = "<< /Type /Page /Parent " + pdfsyntax::referenceText(m_treeId) + " /MediaBox "
                       + rectangleText(piece.rect) + " /CropBox " + rectangleText(piece.rect);
    if (piece.rotate != 0)
        text += " /Rotate " + std::to_string(piece.rotate);
    text += " /Resources " + (shared.resources.empty() ? std::string("<< >>") : shared.resources);
    if (!shared.contents.empty())
        text += " /Contents " + shared.contents;
    if (!shared.group.empty())
        text += " /Group " + shared.group;
    if (!shared.userUnit.empty())
        text += " /UserUnit " + shared.userUnit;
    // An array of its own: a reader that walks the page tree (the check that
    // the cut reads back, among others) then meets one reference per page,
    // not every annotation of the document.
    if (!annots.empty()) {
        const QPDFObjGen array = m_cut.reserve();
        m_cut.define(array, annots);
        text += " /Annots " + pdfsyntax::referenceText(array);
    }
    m_cut.define(m_pageIds.at(m_added++), text + " >>");
}

void PiecePages::finishTree()
{
    std::string kids;
    for (size_t i = 0; i < m_added; ++i)
        kids += " " + pdfsyntax::referenceText(m_pageIds[i]);
    m_cut.define(m_treeId, "<< /Type /Pages /Kids [" + kids + " ] /Count " + std::to_string(m_added) + " >>");
}

// The page's own entries are read as text, like the page tree that listed
// it: qpdf would parse the page's whole object stream.
PiecePages::Shared PiecePages::sharedOf(const SourcePage &page)
{
    std::optional<std::string_view> text;
    if (page.id.isIndirect())
        text = m_source.text(page.id);
    // A page written as a direct object has no text of its own to look up.
    std::optional<std::string> direct;
    if (QPDFObjectHandle dictionary = page.dictionary; !text && dictionary.isDictionary()) {
        direct = valueText(dictionary);
        if (direct)
            text = *direct;
    }
    const auto entries = text ? pdfsyntax::dictionaryEntries(*text) : std::nullopt;
    if (!entries)
        return {resourcesTextOf(page.resources), {}, {}, {}};
    const auto given = [&entries](const char *key) {
        const std::string_view value = pdfsyntax::valueOf(*entries, key);
        return value == "null" ? std::string_view() : value;
    };
    // Contents that are neither a stream nor an array of streams draw
    // nothing, and a reader stumbles over them: the piece gets none.
    std::string_view contents = given("Contents");
    if (!contents.empty() && !pdfsyntax::referenceOf(contents) && !pdfsyntax::isArray(contents))
        contents = std::string_view();
    return {resourcesTextOf(page.resources), sharedTextOf(contents), sharedTextOf(given("Group")),
            std::string(given("UserUnit"))};
}

// A direct value would be written out again inside every piece, so it becomes
// one new object, shared by every page that has the same value.
std::string PiecePages::sharedTextOf(QPDFObjectHandle value)
{
    return isGiven(value) ? sharedTextOf(objectText(value)) : std::string();
}

std::string PiecePages::sharedTextOf(std::string_view value)
{
    if (value.empty())
        return std::string();
    std::string text(value);
    if (!pdfsyntax::isDictionary(value) && !pdfsyntax::isArray(value))
        return text;
    auto found = m_directObjects.find(text);
    if (found == m_directObjects.end()) {
        const QPDFObjGen id = m_cut.reserve();
        m_cut.define(id, text);
        found = m_directObjects.emplace(std::move(text), id).first;
    }
    return pdfsyntax::referenceText(found->second);
}

// Readers that walk the page tree read each page's resources (poppler, to
// pass them down the tree). A source that takes an update keeps them in its
// object streams among everything else, so reading them would mean inflating
// and parsing most of the source; a copy among the pieces costs little. A
// rewritten file has no such streams left, and a copy would only double
// resources that forms and annotations share.
std::string PiecePages::resourcesTextOf(QPDFObjectHandle value)
{
    if (!value.isIndirect())
        return sharedTextOf(value);
    if (m_indirectResources == IndirectResources::Referred)
        return objectText(value);
    const QPDFObjGen id = value.getObjGen();
    auto found = m_copiedResources.find(id);
    if (found == m_copiedResources.end()) {
        const std::optional<std::string_view> text = m_source.text(id);
        if (!text || !pdfsyntax::isDictionary(*text))
            return objectText(value);
        const QPDFObjGen copy = m_cut.reserve();
        m_cut.define(copy, std::string(*text));
        found = m_copiedResources.emplace(id, copy).first;
    }
    return pdfsyntax::referenceText(found->second);
}
