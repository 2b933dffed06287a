#pragma once

#include "rendora/crop/links/explicitdestination.h"
#include "rendora/crop/links/nameddestinations.h"
#include "rendora/pdf/objectindex.h"
#include "rendora/pdf/sourceobjects.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What became of a destination or an action in the cut.
struct Aim
{
    enum class Outcome {
        Unchanged, // kept as written (a named destination, a web link)
        Changed,   // written anew: text
        Nowhere,   // it led to a place the cut does not keep
    };
    Outcome outcome = Outcome::Unchanged;
    std::string text;
};

// The named destinations an aim went through.
using NamesMet = std::vector<NamedDestination *>;

// Re-aims the destinations of links and bookmarks at the cut's pages. A named
// destination keeps its name in the link; the name itself is re-aimed, once,
// and kept in the cut's tables only when something that is kept uses it.
// Aimers of one table of names may aim on threads side by side, each reading
// through objects of its own, once the table is loaded.
class DestinationAimer
{
public:
    // pageIndex: source page object -> its index; pieceReferences: "N G R"
    // of each output page. All of them must outlive the aimer.
    DestinationAimer(const PieceLocator &locator, const ObjectIndex &pageIndex,
                     const std::vector<std::string> &pieceReferences, NamedDestinations &named, SourceObjects &objects);

    // The same aimer reading through other objects.
    DestinationAimer readingThrough(SourceObjects &objects) const;
    NamedDestinations &names();

    // The value of /Dest, or of a GoTo action's /D. The names it goes
    // through count as used at once, or are added to met, for markUsed().
    Aim aimDestination(std::string_view value, NamesMet *met = nullptr);
    // The value of /A: a GoTo action is re-aimed, any other kept as it is.
    Aim aimAction(std::string_view value, NamesMet *met = nullptr);
    // On the thread that writes the cut's tables.
    static void markUsed(const NamesMet &met);

    // The used named destinations, re-aimed: the catalog's /Dests dictionary
    // (empty when none) and the reference to the name tree for /Names /Dests,
    // written into cut (empty when none).
    std::string usedDestsDictionary() const;
    std::string writeUsedNameTree(CutObjects &cut) const;

private:
    std::optional<std::string> aimedArray(std::string_view arrayText);
    Aim aimNamed(std::string_view key, bool keyIsString, NamesMet *met);
    bool leadsSomewhere(NamedDestination &name);
    // The used entries of one table, sorted by key.
    std::vector<std::pair<std::string_view, const std::string *>> used(bool keysAreStrings) const;

    const PieceLocator &m_locator;
    const ObjectIndex &m_pageIndex;
    const std::vector<std::string> &m_pieceReferences;
    NamedDestinations &m_named;
    SourceObjects &m_objects;
};
