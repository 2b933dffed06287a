#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// PDF values read as text, without building objects. qpdf takes about ten
// microseconds to parse one link annotation; a manual with forty thousand
// links would spend most of a cut on that. These functions only find where a
// value starts and ends, so that values the cut does not change are copied
// as written, and read the few scalars it needs (a rectangle, a page
// reference, a destination's name).
//
// Every function takes text that may be damaged and answers nothing (or an
// empty result) for what it cannot read; none reads outside the text.
namespace pdfsyntax {

// One dictionary entry: the key as a name without its "/" and with #xx
// escapes decoded; the value as written.
struct Entry
{
    std::string key;
    std::string_view value;
};

// The entries of a dictionary "<< ... >>", nothing when text is not one.
std::optional<std::vector<Entry>> dictionaryEntries(std::string_view text);
// The value of key in entries; empty when it is missing.
std::string_view valueOf(const std::vector<Entry> &entries, std::string_view key);

// The items of an array "[ ... ]", a reference "N G R" being one item.
std::optional<std::vector<std::string_view>> arrayItems(std::string_view text);

// Where the value that starts at or after pos ends (just past it), or
// std::string_view::npos when there is no whole value there.
size_t valueEnd(std::string_view text, size_t pos);
// pos moved over white space and comments.
size_t skipSpace(std::string_view text, size_t pos);

std::optional<QPDFObjGen> referenceOf(std::string_view text);
// Every reference "N G R" in text, in order, however deep in dictionaries and
// arrays, none taken from inside a string or a comment. Nothing when a string
// in text does not end.
std::optional<std::vector<QPDFObjGen>> referencesIn(std::string_view text);
// A finite number (PDF writes no infinity); nothing for anything else.
std::optional<double> numberOf(std::string_view text);
// A whole number that fits in 64 bits, read without going through a double:
// the counts and offsets of a forged file may be 1e30 or near 2^63.
std::optional<long long> integerOf(std::string_view text);
// The bytes of a literal "( )" or hexadecimal "< >" string.
std::optional<std::string> stringBytes(std::string_view text);
// The name without "/" and with #xx decoded; nothing when text is not a name.
std::optional<std::string> nameOf(std::string_view text);
// A string's bytes or a name, decoded into storage only where it holds
// escapes: most keys of a name tree are then looked up without a copy.
// Nothing when text is not a string (a name).
std::optional<std::string_view> stringBytesView(std::string_view text, std::string &storage);
std::optional<std::string_view> nameView(std::string_view text, std::string &storage);
bool isName(std::string_view text, std::string_view name);
bool isDictionary(std::string_view text);
bool isArray(std::string_view text);

// Text for a value: a number with at most four decimals, a string as a
// literal with escapes, a name with its delimiters escaped.
std::string numberText(double value);
std::string literalStringText(const std::string &bytes);
std::string nameText(const std::string &name);
std::string referenceText(QPDFObjGen id);

// Rebuilds a dictionary from its entries, each with its value as written,
// except those in replaced (set to the given text, or left out when that is
// empty); replaced entries whose key is not among entries are added.
std::string dictionaryText(const std::vector<Entry> &entries,
                           const std::vector<std::pair<std::string, std::string>> &replaced);

} // namespace pdfsyntax
