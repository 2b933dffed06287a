#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One named destination of the source.
struct NamedDestination
{
    explicit NamedDestination(std::string_view value)
        : value(value)
    {
    }

    // What the source gives: a destination array, or a dictionary whose /D
    // is one (either maybe a reference).
    std::string_view value;
    // Filled in by the users of the table: where it points in the cut, once
    // aimed (NamedDestinations::aimOnce()), and whether anything the cut
    // keeps uses it.
    enum class Aiming : unsigned char { NotYet, Underway, Done };
    std::atomic<Aiming> aiming{Aiming::NotYet};
    std::optional<std::string> destination;
    bool used = false;
};

// Named destinations by key. A manual has tens of thousands of them, looked
// up once per link: the keys are hashed into one flat array, with no
// allocation per entry. The entries stay where they are as more are added.
class NameTable
{
public:
    using Entries = std::deque<std::pair<std::string_view, NamedDestination>>;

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

    // The entry for the key (bytes of a string, or a name without "/"), or
    // nullptr when the source has none. Reads the table on first use, so
    // only the thread that reads through objects may ask.
    NamedDestination *find(std::string_view key, bool keyIsString);
    // The same from any thread, once that thread has read the table;
    // nullptr before.
    NamedDestination *findRead(std::string_view key, bool keyIsString);
    // All entries, by kind of key.
    const NameTable::Entries &entries(bool keysAreStrings) const;

    // Aims the entry once, by the first thread to come to it: aim sets where
    // it points in the cut, and answers false where this thread cannot tell
    // (another then aims it). waiting: whether to wait while another thread
    // aims it, or to leave it to that one.
    void aimOnce(NamedDestination &name, bool waiting, const std::function<bool(std::optional<std::string> &)> &aim);

private:
    void load();
    void readTreeNode(std::string_view node, int depth);

    std::string m_dests;
    std::string m_nameTree;
    SourceObjects &m_objects;
    bool m_loadStarted = false;
    std::atomic<bool> m_loaded{false}; // set once the tables are read and indexed, for findRead()
    std::mutex m_aimingMutex;          // guards the end of an aiming, for the
    std::condition_variable m_aimed;   // wait for an entry another thread aims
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
