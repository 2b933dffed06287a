#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether a named destination has been aimed at the cut, read by threads
// that aim links side by side. Copied only while its table is built, before
// any thread reads it.
class AimState
{
public:
    enum Value : unsigned char { NotAimed, Aiming, Aimed };

    AimState() = default;
    AimState(const AimState &other)
        : m_value(other.m_value.load(std::memory_order_relaxed))
    {
    }
    AimState &operator=(const AimState &) = delete;

    std::atomic<unsigned char> &value()
    {
        return m_value;
    }

private:
    std::atomic<unsigned char> m_value{NotAimed};
};

// One named destination of the source.
struct NamedDestination
{
    // What the source gives: a destination array, or a dictionary whose /D
    // is one (either maybe a reference).
    std::string_view value;
    // Filled in by the user of the table: where it points in the cut, set
    // by the thread that moved aimState to Aiming and published by Aimed;
    // and whether something kept leads to it.
    std::optional<std::string> destination;
    AimState aimState;
    bool used = false;
};

// Named destinations by key. A manual has tens of thousands of them, looked
// up once per link: the keys are hashed into one flat array, with no
// allocation per entry.
class NameTable
{
public:
    using Entries = std::vector<std::pair<std::string_view, NamedDestination>>;

    // The first of equal keys counts, as in readers.
    void add(std::string_view key, std::string_view value);
    // Builds the look-up once every entry is added.
    void index();
    NamedDestination *find(std::string_view key);
    const Entries &entries() const;

private:
    Entries m_entries;
    std::vector<uint32_t> m_slots; // entry index + 1, 0 for an empty slot
};

// The source's named destinations: the catalog's /Dests dictionary, whose
// keys are names, and the /Dests name tree of /Names, whose keys are strings.
// Read on the first look-up, so a cut whose links name no destination never
// walks a tree of tens of thousands of entries.
class NamedDestinations
{
public:
    // dests, nameTree: the two values as the catalog gives them (empty for
    // none). objects must outlive this table.
    NamedDestinations(std::string dests, std::string nameTree, SourceObjects &objects);

    // Reads both tables now rather than on the first look-up, which must
    // then happen on this thread.
    void load();

    // The entry for the key (bytes of a string, or a name without "/"), or
    // nullptr when the source has none.
    NamedDestination *find(std::string_view key, bool keyIsString);
    // All entries, by kind of key.
    const NameTable::Entries &entries(bool keysAreStrings) const;

private:
    void readTreeNode(std::string_view node, int depth);

    std::string m_dests;
    std::string m_nameTree;
    SourceObjects &m_objects;
    bool m_loaded = false;
    int m_nodesRead = 0;
    std::set<QPDFObjGen> m_nodesMet;
    std::deque<std::string> m_decodedKeys; // keys written with escapes; the tables' keys view them
    NameTable m_byName;
    NameTable m_byString;
};

// Writes a name tree of the given entries (key bytes and value text, sorted
// by key) as objects of the cut and returns a reference to its root; empty
// when there are no entries.
std::string writeNameTree(const std::vector<std::pair<std::string_view, const std::string *>> &sortedEntries,
                          CutObjects &cut);
