#include "rendora/crop/links/nameddestinations.h"

#include "rendora/pdf/pdfsyntax.h"

#include <algorithm>

namespace {

// Deeper than any producer nests a name tree, and more nodes than a
// document has pages many times over: a tree that loops or explodes is read
// only so far.
constexpr int kMaxTreeDepth = 32;
constexpr int kMaxTreeNodes = 1000000;

// Entries of a leaf of the cut's name tree: readers search the root's kids
// by their limits, then one leaf.
constexpr size_t kLeafEntries = 128;

} // namespace

void NameTable::add(std::string_view key, std::string_view value)
{
    NamedDestination destination;
    destination.value = value;
    m_entries.emplace_back(key, destination);
}

void NameTable::index()
{
    size_t capacity = 16;
    while (capacity < 2 * m_entries.size())
        capacity *= 2;
    m_slots.assign(capacity, 0);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        size_t slot = std::hash<std::string_view>()(m_entries[i].first) & (capacity - 1);
        while (m_slots[slot] != 0 && m_entries[m_slots[slot] - 1].first != m_entries[i].first)
            slot = (slot + 1) & (capacity - 1);
        if (m_slots[slot] == 0)
            m_slots[slot] = uint32_t(i + 1);
    }
}

NamedDestination *NameTable::find(std::string_view key)
{
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = std::hash<std::string_view>()(key) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        auto &entry = m_entries[m_slots[slot] - 1];
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

const NameTable::Entries &NameTable::entries() const
{
    return m_entries;
}

NamedDestinations::NamedDestinations(std::string dests, std::string nameTree, SourceObjects &objects)
    : m_dests(std::move(dests))
    , m_nameTree(std::move(nameTree))
    , m_objects(objects)
{
}

NamedDestination *NamedDestinations::find(std::string_view key, bool keyIsString)
{
    load();
    return keyIsString ? m_byString.find(key) : m_byName.find(key);
}

const NameTable::Entries &NamedDestinations::entries(bool keysAreStrings) const
{
    return keysAreStrings ? m_byString.entries() : m_byName.entries();
}

void NamedDestinations::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (const auto entries = pdfsyntax::dictionaryEntries(resolved(m_dests, m_objects))) {
        for (const pdfsyntax::Entry &entry : *entries) {
            m_decodedKeys.push_back(entry.key);
            m_byName.add(m_decodedKeys.back(), entry.value);
        }
    }
    if (const std::optional<QPDFObjGen> root = pdfsyntax::referenceOf(m_nameTree))
        m_nodesMet.insert(*root);
    readTreeNode(resolved(m_nameTree, m_objects), 0);
    m_byName.index();
    m_byString.index();
}

void NamedDestinations::readTreeNode(std::string_view node, int depth)
{
    const auto entries = pdfsyntax::dictionaryEntries(node);
    if (!entries || depth > kMaxTreeDepth || ++m_nodesRead > kMaxTreeNodes)
        return;
    if (const auto pairs = pdfsyntax::arrayItems(resolved(pdfsyntax::valueOf(*entries, "Names"), m_objects))) {
        std::string decoded;
        for (size_t i = 0; i + 1 < pairs->size(); i += 2) {
            std::optional<std::string_view> key = pdfsyntax::stringBytesView((*pairs)[i], decoded);
            if (!key)
                continue;
            if (key->data() == decoded.data()) {
                m_decodedKeys.push_back(decoded);
                key = m_decodedKeys.back();
            }
            m_byString.add(*key, (*pairs)[i + 1]);
        }
    }
    if (const auto kids = pdfsyntax::arrayItems(resolved(pdfsyntax::valueOf(*entries, "Kids"), m_objects))) {
        // Kids are indirect; anything else would let a tree nest itself. Each
        // node is read once: a tree that shares its nodes among parents would
        // otherwise be read along every path through it, twice as many with
        // each level, and its names added as often. Readers find a name the
        // same either way.
        for (const std::string_view kid : *kids) {
            const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(kid);
            if (id && m_nodesMet.insert(*id).second)
                readTreeNode(resolved(kid, m_objects), depth + 1);
        }
    }
}

std::string writeNameTree(const std::vector<std::pair<std::string_view, const std::string *>> &sortedEntries,
                          CutObjects &cut)
{
    if (sortedEntries.empty())
        return std::string();
    std::vector<std::string> leaves;
    for (size_t first = 0; first < sortedEntries.size(); first += kLeafEntries) {
        const size_t end = std::min(first + kLeafEntries, sortedEntries.size());
        std::string leaf = "/Limits [" + pdfsyntax::literalStringText(std::string(sortedEntries[first].first)) + " "
                           + pdfsyntax::literalStringText(std::string(sortedEntries[end - 1].first)) + "] /Names [";
        for (size_t i = first; i < end; ++i) {
            leaf += " " + pdfsyntax::literalStringText(std::string(sortedEntries[i].first)) + " ";
            leaf += *sortedEntries[i].second;
        }
        leaves.push_back(leaf + " ]");
    }
    const QPDFObjGen root = cut.reserve();
    if (leaves.size() == 1) {
        // The root itself holds the names; a root has no limits.
        cut.define(root, "<< " + leaves.front().substr(leaves.front().find("/Names")) + " >>");
        return pdfsyntax::referenceText(root);
    }
    std::string kids;
    for (std::string &leaf : leaves) {
        const QPDFObjGen id = cut.reserve();
        cut.define(id, "<< " + std::move(leaf) + " >>");
        kids += " " + pdfsyntax::referenceText(id);
    }
    cut.define(root, "<< /Kids [" + kids + " ] >>");
    return pdfsyntax::referenceText(root);
}
