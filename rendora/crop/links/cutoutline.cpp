/*
 * Rebuilds the source outline for the cut in two passes over a flat list of entries. readLevel()
 * walks each level along /Next and each entry's kids along /First, depth first, aiming its /Dest
 * and /A and noting the changes. relink() then works bottom up: it decides which entries stay,
 * recomputes their /First, /Last, /Prev, /Next and /Count, and writes each changed entry under its
 * own number. cutOutline() finally fixes up the root dictionary from the kept top level.
 */
#include "rendora/crop/links/cutoutline.h"

#include "rendora/pdf/pdfsyntax.h"

#include <set>
#include <utility>
#include <vector>

namespace {

// Deeper than any document nests its bookmarks, and more entries than any
// has: a damaged outline that loops or explodes is read only so far.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxEntries = 1000000;

using Replacements = std::vector<std::pair<std::string, std::string>>;

// One outline item as read: its dictionary entries, the replacements to write over them, and its
// kids as indices into m_entries.
struct Entry
{
    QPDFObjGen id;
    std::vector<pdfsyntax::Entry> entries;
    Replacements changes;
    std::vector<size_t> kids;
    // Set when its destination or action leads nowhere in the cut; such an entry stays only while
    // a kid of it stays.
    bool lostPlace = false;
    bool kept = false;
    // Taken from the source's /Count: positive means open.
    bool open = false;
    int visibleBelow = 0; // entries shown under it when it is open
};

class OutlineCutter
{
public:
    OutlineCutter(DestinationAimer &aimer, SourceObjects &objects, CutObjects &cut)
        : m_aimer(aimer)
        , m_objects(objects)
        , m_cut(cut)
    {
    }

    // The entries of one level, from the one first refers to along /Next.
    std::vector<size_t> readLevel(std::string_view first, int depth)
    {
        std::vector<size_t> level;
        std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(first);
        // Stops at a missing reference, past kMaxDepth, at kMaxEntries, or at an object already
        // read. A /Next loop, or an item listed under two parents, is therefore read only once and
        // ends the level where it reappears.
        while (id && depth <= kMaxDepth && m_entries.size() < kMaxEntries && m_visited.insert(*id).second) {
            const std::optional<std::string_view> text = m_objects.text(*id);
            auto entries = text ? pdfsyntax::dictionaryEntries(*text) : std::nullopt;
            if (!entries)
                break;
            const size_t index = m_entries.size();
            level.push_back(index);
            m_entries.push_back({*id, std::move(*entries), {}, {}, false, false, false, 0});
            aim(m_entries[index]);
            // Kids are read before /Next is followed, so m_entries holds the outline in document
            // order. m_entries[index] is looked up again afterwards because this call grows the
            // vector and may move its elements.
            std::vector<size_t> kids = readLevel(pdfsyntax::valueOf(m_entries[index].entries, "First"), depth + 1);
            m_entries[index].kids = std::move(kids);
            id = pdfsyntax::referenceOf(pdfsyntax::valueOf(m_entries[index].entries, "Next"));
        }
        return level;
    }

    // Links the kept entries of a level anew where entries between them were
    // left out, and writes every entry that changed. Returns the kept ones.
    std::vector<size_t> relink(const std::vector<size_t> &level)
    {
        std::vector<size_t> kept;
        for (const size_t index : level) {
            Entry &entry = m_entries[index];
            // Kids are decided first, so that an entry that lost its place can still stay as a
            // heading when one of them stays.
            const std::vector<size_t> keptKids = relink(entry.kids);
            entry.kept = !entry.lostPlace || !keptKids.empty();
            if (!entry.kept)
                continue;
            const std::optional<double> count = pdfsyntax::numberOf(pdfsyntax::valueOf(entry.entries, "Count"));
            entry.open = count && *count > 0;
            entry.visibleBelow = visible(keptKids);
            link(entry, "First", keptKids.empty() ? nullptr : &m_entries[keptKids.front()].id);
            link(entry, "Last", keptKids.empty() ? nullptr : &m_entries[keptKids.back()].id);
            // Example: an open entry with two kept kids, one of them open with three entries
            // visible below it, has visibleBelow 1 + 3 + 1 = 5 and gets /Count 5; the same entry
            // closed gets /Count -5.
            setCount(entry, keptKids.empty(), entry.open ? entry.visibleBelow : -entry.visibleBelow);
            kept.push_back(index);
        }
        // A second loop because /Prev and /Next need the whole list of kept siblings. Only here is
        // each entry's change list complete, so each changed entry is defined once.
        for (size_t i = 0; i < kept.size(); ++i) {
            Entry &entry = m_entries[kept[i]];
            link(entry, "Prev", i > 0 ? &m_entries[kept[i - 1]].id : nullptr);
            link(entry, "Next", i + 1 < kept.size() ? &m_entries[kept[i + 1]].id : nullptr);
            if (!entry.changes.empty())
                m_cut.define(entry.id, pdfsyntax::dictionaryText(entry.entries, entry.changes));
        }
        return kept;
    }

    int visible(const std::vector<size_t> &kept) const
    {
        int count = 0;
        for (const size_t index : kept)
            count += 1 + (m_entries[index].open ? m_entries[index].visibleBelow : 0);
        return count;
    }

    const QPDFObjGen &idOf(size_t index) const
    {
        return m_entries[index].id;
    }

private:
    void aim(Entry &entry)
    {
        for (const char *key : {"Dest", "A"}) {
            const std::string_view value = pdfsyntax::valueOf(entry.entries, key);
            if (value.empty())
                continue;
            const Aim aim = std::string(key) == "Dest" ? m_aimer.aimDestination(value) : m_aimer.aimAction(value);
            if (aim.outcome == Aim::Outcome::Nowhere)
                entry.lostPlace = true;
            // Any outcome other than Unchanged replaces the source value with the aimed text.
            if (aim.outcome != Aim::Outcome::Unchanged)
                entry.changes.emplace_back(key, aim.text);
        }
    }

    // Sets /key to refer to target (or removes it) where that differs from the source.
    static void link(Entry &entry, const char *key, const QPDFObjGen *target)
    {
        const std::optional<QPDFObjGen> current = pdfsyntax::referenceOf(pdfsyntax::valueOf(entry.entries, key));
        // Nothing is recorded where the source already refers to target, or already has no
        // reference when none is wanted.
        if (target ? (current && *current == *target) : !current)
            return;
        entry.changes.emplace_back(key, target ? pdfsyntax::referenceText(*target) : std::string());
    }

    static void setCount(Entry &entry, bool noKids, int count)
    {
        const std::string_view current = pdfsyntax::valueOf(entry.entries, "Count");
        // An entry left without kept kids carries no /Count at all.
        if (noKids) {
            if (!current.empty())
                entry.changes.emplace_back("Count", std::string());
            return;
        }
        const std::optional<double> value = pdfsyntax::numberOf(current);
        // Only a missing, unreadable or different count is rewritten; an equal one keeps the
        // source text.
        if (!value || *value != count)
            entry.changes.emplace_back("Count", std::to_string(count));
    }

    DestinationAimer &m_aimer;
    SourceObjects &m_objects;
    CutObjects &m_cut;
    std::vector<Entry> m_entries;
    std::set<QPDFObjGen> m_visited;
};

} // namespace

std::string cutOutline(std::string_view outlinesValue, DestinationAimer &aimer, SourceObjects &objects, CutObjects &cut)
{
    const std::optional<QPDFObjGen> rootId = pdfsyntax::referenceOf(outlinesValue);
    const auto root = pdfsyntax::dictionaryEntries(resolved(outlinesValue, objects));
    // The root must be an indirect object, since a change to it is written under its number.
    if (!rootId || !root)
        return std::string();
    OutlineCutter cutter(aimer, objects, cut);
    const std::vector<size_t> top = cutter.relink(cutter.readLevel(pdfsyntax::valueOf(*root, "First"), 0));
    if (top.empty())
        return std::string();
    const std::string first = pdfsyntax::referenceText(cutter.idOf(top.front()));
    const std::string last = pdfsyntax::referenceText(cutter.idOf(top.back()));
    const int count = cutter.visible(top);
    // The root is rewritten only when its /First, /Last or /Count differ. Its /Count is the total
    // visible at the top level, never negative.
    const bool same = pdfsyntax::referenceOf(pdfsyntax::valueOf(*root, "First")) == cutter.idOf(top.front())
                      && pdfsyntax::referenceOf(pdfsyntax::valueOf(*root, "Last")) == cutter.idOf(top.back())
                      && pdfsyntax::numberOf(pdfsyntax::valueOf(*root, "Count")) == double(count);
    if (!same)
        cut.define(*rootId, pdfsyntax::dictionaryText(
                                *root, {{"First", first}, {"Last", last}, {"Count", std::to_string(count)}}));
    // The catalog keeps referring to the same root number, whether it was changed or not.
    return std::string(outlinesValue);
}
