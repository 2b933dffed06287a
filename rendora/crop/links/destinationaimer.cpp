/*
 * Re-aims link and bookmark destinations at the cut's output pages. An explicit array is parsed by
 * destinationOf, moved onto a kept piece by ::aimDestination, and written back with that piece's
 * page reference. A name or string is looked up in the shared NamedDestinations table, whose
 * entries are aimed once and are marked used either at once or later through markUsed. A GoTo
 * action has its /D re-aimed and the dictionary rewritten. The used entries are finally written,
 * sorted by key, as a /Dests dictionary or as a name tree.
 */
#include "rendora/crop/links/destinationaimer.h"

#include "rendora/pdf/pdfsyntax.h"

#include <algorithm>

namespace {

// Parses "[page /View n ...]" into a Destination. It gives nothing for fewer than two items, a
// page reference missing from pageIndex, or any trailing item that is neither a number nor null.
// With pageCount 5, "[3 /Fit]" gives page 3, while 3.5 or 5 fail the whole-number and range check.
std::optional<Destination> destinationOf(std::string_view arrayText, const ObjectIndex &pageIndex, int pageCount)
{
    const auto items = pdfsyntax::arrayItems(arrayText);
    if (!items || items->size() < 2)
        return std::nullopt;
    Destination destination;
    if (const std::optional<QPDFObjGen> page = pdfsyntax::referenceOf(items->front())) {
        destination.page = pageIndex.get(*page);
        if (destination.page < 0)
            return std::nullopt;
    } else {
        // A page number where a page object belongs: wrong, but readers
        // take it as the page's index, and so do we.
        const std::optional<double> number = pdfsyntax::numberOf(items->front());
        if (!number || *number < 0 || *number >= pageCount || *number != int(*number))
            return std::nullopt;
        destination.page = int(*number);
    }
    const std::optional<std::string> view = pdfsyntax::nameOf((*items)[1]);
    if (!view)
        return std::nullopt;
    destination.view = pdfsyntax::nameText(*view);
    // Each trailing item keeps its position, and null becomes an empty optional so destinationText
    // writes it back as null.
    for (size_t i = 2; i < items->size(); ++i) {
        const std::optional<double> number = pdfsyntax::numberOf((*items)[i]);
        if (!number && (*items)[i] != "null")
            return std::nullopt;
        destination.numbers.push_back(number);
    }
    return destination;
}

} // namespace

DestinationAimer::DestinationAimer(const PieceLocator &locator, const ObjectIndex &pageIndex,
                                   const std::vector<std::string> &pieceReferences, NamedDestinations &named,
                                   SourceObjects &objects)
    : m_locator(locator)
    , m_pageIndex(pageIndex)
    , m_pieceReferences(pieceReferences)
    , m_named(named)
    , m_objects(objects)
{
}

std::optional<std::string> DestinationAimer::aimedArray(std::string_view arrayText)
{
    const std::optional<Destination> destination = destinationOf(arrayText, m_pageIndex, m_locator.sourcePageCount());
    if (!destination)
        return std::nullopt;
    const std::optional<AimedDestination> aimed = ::aimDestination(*destination, m_locator);
    if (!aimed)
        return std::nullopt;
    // outputPage indexes pieceReferences, which holds one page reference per output page.
    return destinationText(*aimed, m_pieceReferences[size_t(aimed->outputPage)]);
}

DestinationAimer DestinationAimer::readingThrough(SourceObjects &objects) const
{
    return DestinationAimer(m_locator, m_pageIndex, m_pieceReferences, m_named, objects);
}

NamedDestinations &DestinationAimer::names()
{
    return m_named;
}

void DestinationAimer::markUsed(const NamesMet &met)
{
    for (NamedDestination *name : met)
        name->used = true;
}

// A name is aimed once, by the first thread to need it; another meeting it
// meanwhile aims it for itself rather than wait, which gives the same.
bool DestinationAimer::leadsSomewhere(NamedDestination &name)
{
    std::atomic<unsigned char> &state = name.aimState.value();
    // The acquire load pairs with the release store below, so once Aimed is seen, destination is
    // fully written and may be read.
    if (state.load(std::memory_order_acquire) == AimState::Aimed)
        return name.destination.has_value();
    std::string_view value = resolved(name.value, m_objects);
    // A dictionary value keeps its array under /D, which may itself be a reference.
    if (const auto entries = pdfsyntax::dictionaryEntries(value))
        value = resolved(pdfsyntax::valueOf(*entries, "D"), m_objects);
    std::optional<std::string> destination = pdfsyntax::isArray(value) ? aimedArray(value) : std::nullopt;
    const bool found = destination.has_value();
    unsigned char expected = AimState::NotAimed;
    // Only the thread that moves NotAimed to Aiming stores its result. A thread that loses still
    // returns its own found, which equals what the winner stores.
    if (state.compare_exchange_strong(expected, AimState::Aiming, std::memory_order_acq_rel)) {
        name.destination = std::move(destination);
        state.store(AimState::Aimed, std::memory_order_release);
    }
    return found;
}

Aim DestinationAimer::aimNamed(std::string_view key, bool keyIsString, NamesMet *met)
{
    NamedDestination *name = m_named.find(key, keyIsString);
    if (!name)
        return {Aim::Outcome::Nowhere, std::string()};
    // With met, marking waits so the caller can mark only the names of what is finally kept,
    // through markUsed on the writing thread.
    if (met)
        met->push_back(name);
    else
        name->used = true;
    // Unchanged because the link keeps the name. Nowhere when the name is unknown or its target
    // lands on no kept piece.
    return {leadsSomewhere(*name) ? Aim::Outcome::Unchanged : Aim::Outcome::Nowhere, std::string()};
}

Aim DestinationAimer::aimDestination(std::string_view value, NamesMet *met)
{
    const std::string_view text = resolved(value, m_objects);
    if (pdfsyntax::isArray(text)) {
        if (std::optional<std::string> aimed = aimedArray(text))
            return {Aim::Outcome::Changed, std::move(*aimed)};
        return {Aim::Outcome::Nowhere, std::string()};
    }
    std::string decoded;
    // A name such as /Foo is looked up in the /Dests dictionary and a string in the name tree.
    // decoded holds the key bytes when the view needs backing.
    if (const std::optional<std::string_view> name = pdfsyntax::nameView(text, decoded))
        return aimNamed(*name, false, met);
    if (const std::optional<std::string_view> key = pdfsyntax::stringBytesView(text, decoded))
        return aimNamed(*key, true, met);
    return {Aim::Outcome::Nowhere, std::string()};
}

Aim DestinationAimer::aimAction(std::string_view value, NamesMet *met)
{
    const auto entries = pdfsyntax::dictionaryEntries(resolved(value, m_objects));
    // A value that is not a dictionary, or any action other than GoTo (a /URI for one), is left as
    // written.
    if (!entries || !pdfsyntax::isName(pdfsyntax::valueOf(*entries, "S"), "GoTo"))
        return {Aim::Outcome::Unchanged, std::string()};
    Aim aim = aimDestination(pdfsyntax::valueOf(*entries, "D"), met);
    // The action is rewritten with its new /D in place of the old one.
    if (aim.outcome == Aim::Outcome::Changed)
        aim.text = pdfsyntax::dictionaryText(*entries, {{"D", aim.text}});
    return aim;
}

std::vector<std::pair<std::string_view, const std::string *>> DestinationAimer::used(bool keysAreStrings) const
{
    std::vector<std::pair<std::string_view, const std::string *>> used;
    for (const auto &[key, name] : m_named.entries(keysAreStrings)) {
        // An entry is kept only when something kept reached it and it aimed at a kept piece.
        if (name.used && name.destination)
            used.emplace_back(key, &*name.destination);
    }
    // Pairs compare by key first, which gives the key order that writeNameTree needs for its
    // limits.
    std::sort(used.begin(), used.end());
    return used;
}

std::string DestinationAimer::usedDestsDictionary() const
{
    // The /Dests dictionary takes the name-keyed table, and each key is written back as a name.
    const auto names = used(false);
    if (names.empty())
        return std::string();
    std::string text = "<<";
    for (const auto &[name, destination] : names)
        text += " " + pdfsyntax::nameText(std::string(name)) + " " + *destination;
    return text + " >>";
}

std::string DestinationAimer::writeUsedNameTree(CutObjects &cut) const
{
    return writeNameTree(used(true), cut);
}
