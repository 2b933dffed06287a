/*
 * Finds a document's pages along with the four attributes a page may inherit from the page tree
 * (media box, crop box, rotation and resources), and turns boxes into PageGeometry. readPageTree
 * walks the tree strictly through PageTreeReader and gives nothing on any irregularity. allPages
 * takes qpdf's own page list and, when qpdf throws, falls back to an explicit-stack walk that
 * steps over loops. Both walks carry an Inherited from each node down to its kids, with a node's
 * own value replacing its parent's, while sourcePageOf instead climbs /Parent from each page. The
 * walks tick the ProgressReporter as they reach pages.
 */
#include "sourcepages.h"

#include "compressedobjects.h"
#include "guardedrun.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <set>
#include <utility>

namespace {

// Deeper than any producer nests its page tree; a file that does is refused
// here rather than allowed to exhaust the stack.
constexpr int kMaxTreeDepth = 64;

// The four attributes as seen so far on the way down; each stays null until some ancestor sets it.
struct Inherited
{
    QPDFObjectHandle mediaBox = QPDFObjectHandle::newNull();
    QPDFObjectHandle cropBox = QPDFObjectHandle::newNull();
    QPDFObjectHandle rotate = QPDFObjectHandle::newNull();
    QPDFObjectHandle resources = QPDFObjectHandle::newNull();
};

// Takes `inherited` by value and returns it with each key the node itself gives put in place of
// the ancestor's; keys the node lacks keep the ancestor's handle. For example, a /Pages node with
// /Rotate 90 above a page with none gives the page 90.
Inherited inheritedBelow(QPDFObjectHandle node, Inherited inherited)
{
    const std::pair<const char *, QPDFObjectHandle *> keys[] = {{"/MediaBox", &inherited.mediaBox},
                                                                {"/CropBox", &inherited.cropBox},
                                                                {"/Rotate", &inherited.rotate},
                                                                {"/Resources", &inherited.resources}};
    for (const auto &[key, value] : keys) {
        QPDFObjectHandle own = node.getKey(key);
        // isGiven counts a reference as given even when it resolves to null, so a value stands as
        // written.
        if (isGiven(own))
            *value = own;
    }
    return inherited;
}

// The strict walk behind readPageTree: one instance per walk, with read called once on the root
// and takePages called after it. m_visited spans the whole walk.
class PageTreeReader
{
public:
    PageTreeReader(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref, ProgressReporter &progress)
        : m_objects(pdf, xref)
        , m_progress(progress)
    {
    }

    // True only when the subtree is well formed: every node is indirect and met once, leaves are
    // typed /Page with no /Kids, inner nodes are typed /Pages with an array of kids, depth stays
    // under kMaxTreeDepth, and each /Count matches the pages found below it. Any false ends the
    // whole walk.
    bool read(QPDFObjectHandle reference, const Inherited &inherited, int depth)
    {
        // The set also refuses a node reached a second time, so a page shared by two parents fails
        // just as a loop does.
        if (!reference.isIndirect() || !m_visited.insert(reference.getObjGen()).second)
            return false;
        QPDFObjectHandle node = m_objects.read(reference);
        if (!node.isDictionary())
            return false;
        const Inherited here = inheritedBelow(node, inherited);
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (node.getKey("/Type").isNameAndEquals("/Page") && !isGiven(kids)) {
            m_pages.push_back({node, here.mediaBox, here.cropBox, here.rotate, here.resources});
            m_progress.tick();
            return true;
        }
        // A node typed /Page that also has /Kids gets here and fails, because its type is not
        // /Pages.
        if (!node.getKey("/Type").isNameAndEquals("/Pages") || !kids.isArray() || depth >= kMaxTreeDepth)
            return false;
        // Only pages added during this node's loop count toward its /Count.
        const size_t pagesBefore = m_pages.size();
        for (const QPDFObjectHandle &kid : kids.getArrayAsVector()) {
            if (!read(kid, here, depth + 1))
                return false;
        }
        QPDFObjectHandle count = node.getKey("/Count");
        // For example, a /Pages node with two page kids passes with /Count 2 and fails with /Count
        // 3; a missing or non-integer /Count fails too.
        return count.isInteger() && count.getIntValue() == static_cast<long long>(m_pages.size() - pagesBefore);
    }

    // Moves the pages out, so a second call gets a moved-from vector.
    std::vector<SourcePage> takePages()
    {
        return std::move(m_pages);
    }

private:
    CompressedObjectReader m_objects;
    ProgressReporter &m_progress;
    std::set<QPDFObjGen> m_visited;
    std::vector<SourcePage> m_pages;
};

// A page attribute the page may take from its ancestors, found by /Parent.
QPDFObjectHandle inheritedAttribute(QPDFObjectHandle node, const std::string &key)
{
    std::set<QPDFObjGen> visited; // a damaged tree may loop
    while (node.isDictionary()) {
        if (node.hasKey(key))
            return node.getKey(key);
        // Only indirect nodes are remembered; a direct dictionary has no id to repeat.
        if (node.isIndirect() && !visited.insert(node.getObjGen()).second)
            break;
        // A node without /Parent yields null here, which ends the loop.
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

// Each attribute climbs from the page itself, so the page's own value wins over any ancestor's.
SourcePage sourcePageOf(QPDFObjectHandle page)
{
    return {page, inheritedAttribute(page, "/MediaBox"), inheritedAttribute(page, "/CropBox"),
            inheritedAttribute(page, "/Rotate"), inheritedAttribute(page, "/Resources")};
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
        // A node met again is skipped rather than failing the walk, so a page listed twice comes
        // out once.
        if (!node.isDictionary() || (node.isIndirect() && !visited.insert(node.getObjGen()).second))
            continue;
        const Inherited here = inheritedBelow(node, inherited);
        QPDFObjectHandle kids = node.getKey("/Kids");
        const bool markedPage = node.getKey("/Type").isNameAndEquals("/Page");
        // A node counts as a page when it is typed /Page, or when it has no array of /Kids and is
        // not typed /Pages. A /Pages node without kids adds nothing but still ticks.
        if (markedPage || !kids.isArray()) {
            if (markedPage || !node.getKey("/Type").isNameAndEquals("/Pages"))
                pages.push_back({node, here.mediaBox, here.cropBox, here.rotate, here.resources});
            progress.tick();
            continue;
        }
        const std::vector<QPDFObjectHandle> items = kids.getArrayAsVector();
        // Kids are pushed in reverse so that the stack pops them in array order, keeping document
        // order.
        for (auto kid = items.rbegin(); kid != items.rend(); ++kid)
            pending.emplace_back(*kid, here);
    }
    // An empty walk is reported as a qpdf page error rather than returned, so this path never
    // yields zero pages.
    if (pages.empty())
        throw QPDFExc(qpdf_e_pages, pdf.getFilename(), "", 0, "no page found in the page tree");
    return pages;
}

std::optional<PdfRect> rectangleOf(QPDFObjectHandle box)
{
    // Anything but a four-number rectangle, a missing key included, gives nothing, so the caller's
    // default applies.
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return PdfRect{r.llx, r.lly, r.urx, r.ury}.normalized();
}

} // namespace

std::optional<std::vector<SourcePage>> readPageTree(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref,
                                                    ProgressReporter &progress)
{
    PageTreeReader reader(pdf, xref, progress);
    if (!reader.read(pdf.getRoot().getKey("/Pages"), Inherited(), 0))
        return std::nullopt;
    return reader.takePages();
}

std::vector<SourcePage> allPages(QPDF &pdf, ProgressReporter &progress)
{
    std::vector<QPDFObjectHandle> found;
    try {
        // Only a QPDFExc leads to the loop-tolerant walk; any other exception propagates.
        found = pdf.getAllPages();
    } catch (const QPDFExc &) {
        return pagesPassingOverLoops(pdf, progress);
    }
    std::vector<SourcePage> pages;
    pages.reserve(found.size());
    for (const QPDFObjectHandle &page : found) {
        pages.push_back(sourcePageOf(page));
        progress.tick();
    }
    return pages;
}

// Gives the contents only when hasDrawableContents accepts them, and null otherwise; a missing
// /Contents comes back as null either way.
QPDFObjectHandle drawableContents(QPDFObjectHandle page)
{
    QPDFObjectHandle contents = page.getKey("/Contents");
    return hasDrawableContents(page) ? contents : QPDFObjectHandle::newNull();
}

bool hasDrawableContents(QPDFObjectHandle page)
{
    QPDFObjectHandle contents = page.getKey("/Contents");
    // A missing key reads as null and passes, as a page with nothing to draw; any other direct
    // value that is not an array fails.
    return contents.isIndirect() || contents.isArray() || contents.isNull();
}

bool isGiven(QPDFObjectHandle value)
{
    // A reference counts even if it points at null; a direct null or a missing key does not.
    return value.isIndirect() || !value.isNull();
}

PageGeometry pageGeometry(QPDFObjectHandle mediaBox, QPDFObjectHandle cropBox, QPDFObjectHandle rotate)
{
    PageGeometry geometry;
    // Without a usable media box the page gets 612 by 792 points, US Letter; the crop box falls
    // back to the media box. A non-integer rotation becomes 0, and an integer rotation is kept as
    // written, not reduced to a multiple of 90.
    geometry.mediaBox = rectangleOf(mediaBox).value_or(PdfRect{0, 0, 612, 792});
    geometry.cropBox = rectangleOf(cropBox).value_or(geometry.mediaBox);
    geometry.rotate = rotate.isInteger() ? rotate.getIntValueAsInt() : 0;
    return geometry;
}
