#include "rendora/crop/links/cutpagelabels.h"

#include "rendora/pdf/pdfsyntax.h"

#include <qpdf/QPDFObjGen.hh>

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <set>

namespace {

// Past this a roman numeral or a run of letters would grow long enough to
// cost real memory for a hostile /St: such a number is written in digits.
constexpr long long kLargestSpelledNumber = 9999;

std::string roman(long long number)
{
    static const std::pair<int, const char *> digits[]
        = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
           {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string text;
    for (const auto &[value, letters] : digits) {
        for (; number >= value; number -= value)
            text += letters;
    }
    return text;
}

// A to Z, then AA to ZZ, AAA to ZZZ, ...: how PDF numbers pages in letters.
std::string letters(long long number)
{
    return std::string(size_t((number - 1) / 26 + 1), char('A' + (number - 1) % 26));
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(c - 'A' + 'a'); });
    return text;
}

std::string numberText(const PageLabel &label)
{
    if (label.style.empty())
        return std::string();
    const bool spelled = label.number >= 1 && label.number <= kLargestSpelledNumber;
    if (label.style == "R" && spelled)
        return roman(label.number);
    if (label.style == "r" && spelled)
        return lowered(roman(label.number));
    if (label.style == "A" && spelled)
        return letters(label.number);
    if (label.style == "a" && spelled)
        return lowered(letters(label.number));
    return std::to_string(label.number);
}

// ASCII text appended to a text string: as UTF-16BE where the string is.
std::string appended(const std::string &textString, const std::string &ascii)
{
    if (textString.rfind("\xFE\xFF", 0) != 0)
        return textString + ascii;
    std::string wide = textString;
    for (const char c : ascii) {
        wide += '\0';
        wide += c;
    }
    return wide;
}

// a to z, then aa, ab, ...: the n-th piece of a page, from 0.
std::string pieceLetters(size_t index)
{
    std::string text;
    for (size_t n = index + 1; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), char('a' + (n - 1) % 26));
    return text;
}

// Whether page labelled next can share the range that labels previous.
bool continues(const PageLabel &previous, const PageLabel &next)
{
    return previous.style == next.style && previous.prefix == next.prefix
           && (previous.style.empty()
               || (previous.number < std::numeric_limits<long long>::max() && next.number == previous.number + 1));
}

// The label's text, as bytes in the prefix's encoding.
std::string labelText(const PageLabel &label)
{
    return appended(label.prefix, numberText(label));
}

std::string rangeText(const PageLabel &label)
{
    std::string text = "<<";
    if (!label.style.empty())
        text += " /S /" + label.style;
    if (!label.prefix.empty())
        text += " /P " + pdfsyntax::literalStringText(label.prefix);
    if (!label.style.empty() && label.number != 1)
        text += " /St " + std::to_string(label.number);
    return text + " >>";
}

// Deeper than any document nests its labels: a damaged tree is read only so far.
constexpr int kMaxDepth = 32;

// The ranges of a /PageLabels number tree by their first page. A node is read
// once however many parents list it, so a tree that shares its nodes, or
// loops, costs no more than its objects; the first range given for a page
// holds.
void collectRanges(QPDFObjectHandle node, int depth, std::set<QPDFObjGen> &visited,
                   std::map<long long, QPDFObjectHandle> &ranges)
{
    if (depth > kMaxDepth || !node.isDictionary() || (node.isIndirect() && !visited.insert(node.getObjGen()).second))
        return;
    QPDFObjectHandle nums = node.getKey("/Nums");
    if (nums.isArray()) {
        const int count = nums.getArrayNItems();
        for (int i = 0; i + 1 < count; i += 2) {
            QPDFObjectHandle key = nums.getArrayItem(i);
            QPDFObjectHandle value = nums.getArrayItem(i + 1);
            if (key.isInteger() && key.getIntValue() >= 0 && value.isDictionary())
                ranges.emplace(key.getIntValue(), value);
        }
    }
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (kids.isArray()) {
        const int count = kids.getArrayNItems();
        for (int i = 0; i < count; ++i)
            collectRanges(kids.getArrayItem(i), depth + 1, visited, ranges);
    }
}

} // namespace

std::vector<PageLabel> pageLabelsOf(QPDFObjectHandle catalog, size_t pageCount)
{
    QPDFObjectHandle tree = catalog.getKey("/PageLabels");
    if (!tree.isDictionary())
        return {};
    std::map<long long, QPDFObjectHandle> ranges;
    std::set<QPDFObjGen> visited;
    // Damaged labels cost the cut its labels, not the cut.
    try {
        collectRanges(tree, 0, visited, ranges);
    } catch (const std::exception &) {
        return {};
    }
    if (ranges.empty())
        return {};
    static const std::set<std::string> styles = {"/D", "/R", "/r", "/A", "/a"};
    std::vector<PageLabel> labels(pageCount);
    for (size_t i = 0; i < pageCount; ++i) {
        // The range that starts last at or before the page.
        auto range = ranges.upper_bound((long long)i);
        if (range == ranges.begin())
            continue;
        --range;
        QPDFObjectHandle entry = range->second;
        PageLabel &label = labels[i];
        QPDFObjectHandle style = entry.getKey("/S");
        if (style.isName() && styles.count(style.getName()))
            label.style = style.getName().substr(1);
        if (entry.getKey("/P").isString())
            label.prefix = entry.getKey("/P").getStringValue();
        const long long start = entry.getKey("/St").isInteger() ? entry.getKey("/St").getIntValue() : 1;
        const long long offset = (long long)i - range->first;
        label.number = start > std::numeric_limits<long long>::max() - offset ? std::numeric_limits<long long>::max()
                                                                              : start + offset;
    }
    return labels;
}

std::string cutPageLabels(const std::vector<PageLabel> &sourceLabels, const PieceLocator &locator,
                          size_t outputPageCount)
{
    if (sourceLabels.empty())
        return std::string();
    std::string nums;
    PageLabel previous;
    for (size_t output = 0; output < outputPageCount; ++output) {
        const int page = locator.piece(int(output)).page;
        const std::vector<int> &pieces = locator.piecesOf(page);
        PageLabel label = sourceLabels[size_t(page)];
        if (pieces.size() > 1) {
            const size_t index = size_t(std::find(pieces.begin(), pieces.end(), int(output)) - pieces.begin());
            label = {std::string(), appended(labelText(label), pieceLetters(index)), 1};
        }
        if (output == 0 || !continues(previous, label))
            nums += " " + std::to_string(output) + " " + rangeText(label);
        previous = label;
    }
    return "<< /Nums [" + nums + " ] >>";
}
