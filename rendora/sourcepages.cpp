#include "sourcepages.h"

#include "compressedobjects.h"
#include "guardedrun.h"

#include <qpdf/QPDF.hh>

#include <set>

namespace {

// Deeper than any producer nests its page tree; a file that does is refused
// here rather than allowed to exhaust the stack.
constexpr int kMaxTreeDepth = 64;

// Whether a dictionary gives the value at all. A reference counts as given
// without being read: reading it could load a whole object stream.
bool isGiven(QPDFObjectHandle value)
{
    return value.isIndirect() || !value.isNull();
}

struct Inherited
{
    QPDFObjectHandle mediaBox = QPDFObjectHandle::newNull();
    QPDFObjectHandle cropBox = QPDFObjectHandle::newNull();
    QPDFObjectHandle rotate = QPDFObjectHandle::newNull();
    QPDFObjectHandle resources = QPDFObjectHandle::newNull();
};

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

class PageTreeReader
{
public:
    PageTreeReader(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref, ProgressReporter &progress)
        : m_objects(pdf, xref)
        , m_progress(progress)
    {
    }

    bool read(QPDFObjectHandle reference, const Inherited &inherited, int depth)
    {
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
        if (!node.getKey("/Type").isNameAndEquals("/Pages") || !kids.isArray() || depth >= kMaxTreeDepth)
            return false;
        const size_t pagesBefore = m_pages.size();
        for (const QPDFObjectHandle &kid : kids.getArrayAsVector()) {
            if (!read(kid, here, depth + 1))
                return false;
        }
        QPDFObjectHandle count = node.getKey("/Count");
        return count.isInteger() && count.getIntValue() == static_cast<long long>(m_pages.size() - pagesBefore);
    }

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

std::optional<PdfRect> rectangleOf(QPDFObjectHandle box)
{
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

PageGeometry pageGeometry(QPDFObjectHandle mediaBox, QPDFObjectHandle cropBox, QPDFObjectHandle rotate)
{
    PageGeometry geometry;
    geometry.mediaBox = rectangleOf(mediaBox).value_or(PdfRect{0, 0, 612, 792});
    geometry.cropBox = rectangleOf(cropBox).value_or(geometry.mediaBox);
    geometry.rotate = rotate.isInteger() ? rotate.getIntValueAsInt() : 0;
    return geometry;
}
