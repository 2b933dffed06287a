#include "rendora/crop/links/cutform.h"

#include "rendora/pdf/pdfsyntax.h"

#include <map>
#include <vector>

namespace {

// Deeper than any form nests its fields; a loop stops here too.
constexpr int kMaxFieldDepth = 32;

class FormCutter
{
public:
    FormCutter(const std::set<QPDFObjGen> &keptWidgets, SourceObjects &objects, CutObjects &cut)
        : m_keptWidgets(keptWidgets)
        , m_objects(objects)
        , m_cut(cut)
    {
    }

    // The kids (or fields) that stay, as array text; empty when none does.
    std::string keptOf(std::string_view arrayValue, int depth, bool &changed)
    {
        const auto items = pdfsyntax::arrayItems(resolved(arrayValue, m_objects));
        if (!items)
            return std::string();
        std::string kept;
        for (const std::string_view item : *items) {
            if (keepsNode(item, depth))
                kept += " " + std::string(item);
            else
                changed = true;
        }
        return kept.empty() ? std::string() : "[" + kept + " ]";
    }

    bool isKept(std::string_view item) const
    {
        const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(item);
        if (!id)
            return false;
        const auto decided = m_decided.find(*id);
        return decided != m_decided.end() && decided->second == Decision::Kept;
    }

private:
    // Each node is decided once: a field tree may share its nodes among
    // several parents, and walking every path through such a tree takes
    // time that doubles with each level. A node met again while it is being
    // decided is its own ancestor, a loop, and does not stay there.
    bool keepsNode(std::string_view item, int depth)
    {
        const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(item);
        if (!id)
            return false;
        const auto [decided, isNew] = m_decided.emplace(*id, Decision::Deciding);
        if (!isNew)
            return decided->second == Decision::Kept;
        const bool kept = keepsNodeItself(*id, item, depth);
        m_decided[*id] = kept ? Decision::Kept : Decision::Dropped;
        return kept;
    }

    bool keepsNodeItself(QPDFObjGen id, std::string_view item, int depth)
    {
        if (depth > kMaxFieldDepth)
            return false;
        const auto entries = pdfsyntax::dictionaryEntries(resolved(item, m_objects));
        if (!entries)
            return false;
        const std::string_view kids = pdfsyntax::valueOf(*entries, "Kids");
        if (!kids.empty()) {
            bool changed = false;
            const std::string kept = keptOf(kids, depth + 1, changed);
            if (kept.empty())
                return false;
            if (changed)
                m_cut.define(id, pdfsyntax::dictionaryText(*entries, {{"Kids", kept}}));
            return true;
        }
        // A field with no widget at all (a hidden value) was not cut away.
        if (!pdfsyntax::isName(pdfsyntax::valueOf(*entries, "Subtype"), "Widget"))
            return true;
        return m_keptWidgets.count(id) > 0;
    }

    const std::set<QPDFObjGen> &m_keptWidgets;
    SourceObjects &m_objects;
    CutObjects &m_cut;
    enum class Decision { Deciding, Kept, Dropped };
    std::map<QPDFObjGen, Decision> m_decided;
};

} // namespace

std::string cutForm(std::string_view acroFormValue, const std::set<QPDFObjGen> &keptWidgets, SourceObjects &objects,
                    CutObjects &cut)
{
    const auto entries = pdfsyntax::dictionaryEntries(resolved(acroFormValue, objects));
    if (!entries)
        return std::string();
    FormCutter cutter(keptWidgets, objects, cut);
    bool changed = false;
    const std::string fields = cutter.keptOf(pdfsyntax::valueOf(*entries, "Fields"), 0, changed);
    if (fields.empty())
        return std::string();
    // An XFA form describes the pages of the whole document and would take
    // precedence over the fields in readers that know it.
    const bool hasXfa = !pdfsyntax::valueOf(*entries, "XFA").empty();
    if (!changed && !hasXfa)
        return std::string(acroFormValue);
    std::vector<std::pair<std::string, std::string>> replaced = {{"Fields", fields}, {"XFA", std::string()}};
    // The calculation order lists fields; those left out go from it too.
    if (const auto order = pdfsyntax::arrayItems(resolved(pdfsyntax::valueOf(*entries, "CO"), objects))) {
        std::string kept;
        for (const std::string_view item : *order) {
            if (cutter.isKept(item))
                kept += " " + std::string(item);
        }
        replaced.emplace_back("CO", kept.empty() ? std::string() : "[" + kept + " ]");
    }
    return pdfsyntax::dictionaryText(*entries, replaced);
}
