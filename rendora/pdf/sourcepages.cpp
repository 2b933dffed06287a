#include "rendora/pdf/sourcepages.h"

#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/pdfsyntax.h"
#include "rendora/pdf/qpdfobjects.h"
#include "rendora/pdf/sourceobjects.h"
#include "rendora/run/guardedrun.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <set>
#include <utility>

namespace {

// Deeper than any producer nests its page tree; a file that does is refused
// here rather than allowed to exhaust the stack.
constexpr int kMaxTreeDepth = 64;

struct Inherited
{
    QPDFObjectHandle mediaBox = QPDFObjectHandle::newNull();
    QPDFObjectHandle cropBox = QPDFObjectHandle::newNull();
    QPDFObjectHandle rotate = QPDFObjectHandle::newNull();
    QPDFObjectHandle resources = QPDFObjectHandle::newNull();
};

// The same, as written (empty where not given).
struct TextInherited
{
    std::string_view mediaBox;
    std::string_view cropBox;
    std::string_view rotate;
    std::string_view resources;
};

TextInherited inheritedBelow(const std::vector<pdfsyntax::Entry> &node, TextInherited inherited)
{
    const std::pair<const char *, std::string_view *> keys[] = {{"MediaBox", &inherited.mediaBox},
                                                                {"CropBox", &inherited.cropBox},
                                                                {"Rotate", &inherited.rotate},
                                                                {"Resources", &inherited.resources}};
    for (const auto &[key, value] : keys) {
        const std::string_view own = pdfsyntax::valueOf(node, key);
        if (!own.empty() && own != "null")
            *value = own;
    }
    return inherited;
}

Inherited inheritedBelow(QPDFObjectHandle node, Inherited inherited)
{
    const std::pair<const char *, QPDFObjectHandle *> keys[] = {{"/MediaBox", &inherited.mediaBox},
                                                                {"/CropBox", &inherited.cropBox},
                                                                {"/Rotate", &inherited.rotate},
                                                                {"/Resources", &inherited.resources}};
    for (const auto &[key, value] : keys) {
        QPDFObjectHandle own = node.getKey(key);
        if (isGiven(own))
            *value = own;
    }
    return inherited;
}

// The tree read as text: a large manual's page objects share their object
// streams with its annotations, and qpdf parses a page dictionary with its
// list of tens of references to them at several times the cost.
class PageTreeReader
{
public:
    // withHandles: whether the pages get their qpdf handles, or are only counted.
    PageTreeReader(QPDF &pdf, SourceObjects &objects, ProgressReporter &progress, bool withHandles)
        : m_pdf(pdf)
        , m_objects(objects)
        , m_progress(progress)
        , m_withHandles(withHandles)
    {
    }

    bool read(std::string_view reference, const TextInherited &inherited, int depth)
    {
        const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(reference);
        if (!id || !m_visited.insert(*id).second)
            return false;
        const std::optional<std::string_view> text = m_objects.text(*id);
        const auto node = text ? pdfsyntax::dictionaryEntries(*text) : std::nullopt;
        if (!node)
            return false;
        const TextInherited here = inheritedBelow(*node, inherited);
        const std::string_view type = pdfsyntax::valueOf(*node, "Type");
        const std::string_view kids = pdfsyntax::valueOf(*node, "Kids");
        if (pdfsyntax::isName(type, "Page") && kids.empty()) {
            // The page object itself is left for qpdf to read when it is used.
            if (m_withHandles)
                m_pages.push_back({*id, m_pdf.getObject(*id), handleOf(here.mediaBox), handleOf(here.cropBox),
                                   handleOf(here.rotate), handleOf(here.resources)});
            else
                m_pages.push_back({*id, {}, {}, {}, {}, {}});
            m_progress.tick();
            return true;
        }
        const auto items = pdfsyntax::arrayItems(kids);
        if (!pdfsyntax::isName(type, "Pages") || !items || depth >= kMaxTreeDepth)
            return false;
        const size_t pagesBefore = m_pages.size();
        for (const std::string_view kid : *items) {
            if (!read(kid, here, depth + 1))
                return false;
        }
        const std::optional<double> count = pdfsyntax::numberOf(pdfsyntax::valueOf(*node, "Count"));
        return count && *count == double(m_pages.size() - pagesBefore);
    }

    std::vector<SourcePage> takePages()
    {
        return std::move(m_pages);
    }

private:
    QPDFObjectHandle handleOf(std::string_view text)
    {
        if (text.empty())
            return QPDFObjectHandle::newNull();
        if (const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(text))
            return m_pdf.getObject(*id);
        return parsedValue(m_pdf, text);
    }

    QPDF &m_pdf;
    SourceObjects &m_objects;
    ProgressReporter &m_progress;
    bool m_withHandles;
    std::set<QPDFObjGen> m_visited;
    std::vector<SourcePage> m_pages;
};

QPDFObjGen idOf(QPDFObjectHandle page)
{
    return page.isIndirect() ? page.getObjGen() : QPDFObjGen();
}

// A page attribute the page may take from its ancestors, found by /Parent.
QPDFObjectHandle inheritedAttribute(QPDFObjectHandle node, const std::string &key)
{
    std::set<QPDFObjGen> visited; // a damaged tree may loop
    while (node.isDictionary()) {
        if (node.hasKey(key))
            return node.getKey(key);
        if (node.isIndirect() && !visited.insert(node.getObjGen()).second)
            break;
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

SourcePage sourcePageOf(QPDFObjectHandle page)
{
    return {idOf(page),
            page,
            inheritedAttribute(page, "/MediaBox"),
            inheritedAttribute(page, "/CropBox"),
            inheritedAttribute(page, "/Rotate"),
            inheritedAttribute(page, "/Resources")};
}

// The walk of a tree qpdf refuses for a loop. The attributes a page inherits
// come from the nodes the walk went through, not from /Parent, which a looping
// tree gets wrong as easily as its /Kids.
std::vector<SourcePage> pagesPassingOverLoops(QPDF &pdf, ProgressReporter &progress)
{
    std::vector<SourcePage> pages;
    std::set<QPDFObjGen> visited;
    // Explicit, so that no depth of tree can exhaust the stack.
    std::vector<std::pair<QPDFObjectHandle, Inherited>> pending{{pdf.getRoot().getKey("/Pages"), Inherited()}};
    while (!pending.empty()) {
        auto [node, inherited] = std::move(pending.back());
        pending.pop_back();
        if (!node.isDictionary() || (node.isIndirect() && !visited.insert(node.getObjGen()).second))
            continue;
        const Inherited here = inheritedBelow(node, inherited);
        QPDFObjectHandle kids = node.getKey("/Kids");
        const bool markedPage = node.getKey("/Type").isNameAndEquals("/Page");
        if (markedPage || !kids.isArray()) {
            if (markedPage || !node.getKey("/Type").isNameAndEquals("/Pages"))
                pages.push_back({idOf(node), node, here.mediaBox, here.cropBox, here.rotate, here.resources});
            progress.tick();
            continue;
        }
        const std::vector<QPDFObjectHandle> items = kids.getArrayAsVector();
        for (auto kid = items.rbegin(); kid != items.rend(); ++kid)
            pending.emplace_back(*kid, here);
    }
    if (pages.empty())
        throw QPDFExc(qpdf_e_pages, pdf.getFilename(), "", 0, "no page found in the page tree");
    return pages;
}

std::optional<PdfRect> rectangleOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return PdfRect{r.llx, r.lly, r.urx, r.ury}.normalized();
}

} // namespace

namespace {

std::optional<std::vector<SourcePage>> readTree(QPDF &pdf, SourceObjects &objects, ProgressReporter &progress,
                                                bool withHandles)
{
    PageTreeReader reader(pdf, objects, progress, withHandles);
    QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
    if (!pages.isIndirect() || !reader.read(pages.unparse(), TextInherited(), 0))
        return std::nullopt;
    return reader.takePages();
}

} // namespace

std::optional<std::vector<SourcePage>> readPageTree(QPDF &pdf, SourceObjects &objects, ProgressReporter &progress)
{
    return readTree(pdf, objects, progress, true);
}

std::optional<size_t> countPageTree(QPDF &pdf, SourceObjects &objects, ProgressReporter &progress)
{
    const std::optional<std::vector<SourcePage>> pages = readTree(pdf, objects, progress, false);
    return pages ? std::optional<size_t>(pages->size()) : std::nullopt;
}

std::vector<SourcePage> allPages(QPDF &pdf, ProgressReporter &progress)
{
    std::vector<QPDFObjectHandle> found;
    try {
        found = pdf.getAllPages();
    } catch (const QPDFExc &) {
        return pagesPassingOverLoops(pdf, progress);
    }
    std::vector<SourcePage> pages;
    pages.reserve(found.size());
    for (QPDFObjectHandle &page : found) {
        pages.push_back(sourcePageOf(page));
        // A page that is no dictionary has no boxes of its own. It is shown
        // blank in the size of the page before it, and the pieces drawn on
        // it are cut in that size too, so that they land where they were
        // drawn.
        if (!page.isDictionary() && pages.size() > 1) {
            const SourcePage &before = pages[pages.size() - 2];
            pages.back().mediaBox = before.mediaBox;
            pages.back().cropBox = before.cropBox;
            pages.back().rotate = before.rotate;
        }
        progress.tick();
    }
    return pages;
}

bool hasDrawableContents(QPDFObjectHandle page)
{
    QPDFObjectHandle contents = page.getKey("/Contents");
    return contents.isIndirect() || contents.isArray() || contents.isNull();
}

PageGeometry pageGeometry(QPDFObjectHandle mediaBox, QPDFObjectHandle cropBox, QPDFObjectHandle rotate)
{
    PageGeometry geometry;
    geometry.mediaBox = rectangleOf(mediaBox).value_or(PdfRect{0, 0, 612, 792});
    geometry.cropBox = rectangleOf(cropBox).value_or(geometry.mediaBox);
    geometry.rotate = rotate.isInteger() ? rotate.getIntValueAsInt() : 0;
    return geometry;
}
