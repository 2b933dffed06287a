#include "sourcepages.h"

#include "guardedrun.h"
#include "pdfsyntax.h"
#include "sourceobjects.h"

#include <set>

namespace {

// Deeper than any producer nests its page tree; a file that does is refused
// here rather than allowed to exhaust the stack.
constexpr int kMaxTreeDepth = 64;

struct Inherited
{
    std::string_view mediaBox;
    std::string_view cropBox;
    std::string_view rotate;
    std::string_view resources;
};

Inherited inheritedBelow(const std::vector<pdfsyntax::Entry> &node, Inherited inherited)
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

class PageTreeReader
{
public:
    PageTreeReader(SourceObjects &objects, ProgressReporter &progress)
        : m_objects(objects)
        , m_progress(progress)
    {
    }

    bool read(std::string_view reference, const Inherited &inherited, int depth)
    {
        const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(reference);
        if (!id || !m_visited.insert(*id).second)
            return false;
        const std::optional<std::string_view> text = m_objects.text(*id);
        const auto node = text ? pdfsyntax::dictionaryEntries(*text) : std::nullopt;
        if (!node)
            return false;
        const Inherited here = inheritedBelow(*node, inherited);
        const std::string_view type = pdfsyntax::valueOf(*node, "Type");
        const std::string_view kids = pdfsyntax::valueOf(*node, "Kids");
        if (pdfsyntax::isName(type, "Page") && kids.empty()) {
            m_pages.push_back({*id, *text, here.mediaBox, here.cropBox, here.rotate, here.resources});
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
    SourceObjects &m_objects;
    ProgressReporter &m_progress;
    std::set<QPDFObjGen> m_visited;
    std::vector<SourcePage> m_pages;
};

} // namespace

std::optional<std::vector<SourcePage>> readPageTree(std::string_view pagesValue, SourceObjects &objects,
                                                    ProgressReporter &progress)
{
    PageTreeReader reader(objects, progress);
    if (!reader.read(pagesValue, Inherited(), 0))
        return std::nullopt;
    return reader.takePages();
}

PageGeometry pageGeometry(std::string_view mediaBox, std::string_view cropBox, std::string_view rotate,
                          SourceObjects &objects)
{
    PageGeometry geometry;
    geometry.mediaBox = rectangleOf(mediaBox, objects).value_or(PdfRect{0, 0, 612, 792});
    geometry.cropBox = rectangleOf(cropBox, objects).value_or(geometry.mediaBox);
    const std::optional<double> turn = pdfsyntax::numberOf(resolved(rotate, objects));
    geometry.rotate = turn && *turn == int(*turn) ? int(*turn) : 0;
    return geometry;
}
