// The PDF text reader on arbitrary text: every reading function on the whole
// input, on each entry and item it finds, and what it writes read back as
// what was written.
#include "fuzzsupport.h"

#include "rendora/pdf/pdfsyntax.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

// Each reader is called on the text whatever it holds, so that none of them may fail on any input.
// Then each kind that does parse is written back with its writer and read again, and must come out
// the same.
void readScalars(std::string_view text)
{
    pdfsyntax::referenceOf(text);
    pdfsyntax::integerOf(text);
    pdfsyntax::isDictionary(text);
    pdfsyntax::isArray(text);
    pdfsyntax::isName(text, "Page");
    std::string storage;
    pdfsyntax::stringBytesView(text, storage);
    pdfsyntax::nameView(text, storage);

    // The tolerance is absolute plus relative: for 1000000 it is 1e-4 + 1e-9 * 1e6 = 0.0011, so a
    // large number may lose a little precision when written, and a small one may not lose more
    // than 1e-4.
    if (const std::optional<double> number = pdfsyntax::numberOf(text)) {
        const std::optional<double> again = pdfsyntax::numberOf(pdfsyntax::numberText(*number));
        fuzzCheck(again.has_value(), "a number written does not read back");
        fuzzCheck(std::abs(*again - *number) <= 1e-4 + 1e-9 * std::abs(*number),
                  "a number written reads back as another");
    }
    if (const std::optional<std::string> bytes = pdfsyntax::stringBytes(text))
        fuzzCheck(pdfsyntax::stringBytes(pdfsyntax::literalStringText(*bytes)) == bytes,
                  "a string written reads back as another");
    if (const std::optional<std::string> name = pdfsyntax::nameOf(text))
        fuzzCheck(pdfsyntax::nameOf(pdfsyntax::nameText(*name)) == name, "a name written reads back as another");
    if (const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(text)) {
        fuzzCheck(pdfsyntax::referenceOf(pdfsyntax::referenceText(*id)) == id,
                  "a reference written reads back as another");
        // A text that reads as one reference must also give exactly that one reference when
        // searched for references.
        const auto found = pdfsyntax::referencesIn(text);
        fuzzCheck(found && found->size() == 1 && found->front() == *id, "a reference is not found where it stands");
    }
}

// Scalar reading runs at every level. Containers are opened only up to depth 3, so values at depth
// 4 are read as scalars alone, and deeply nested input cannot recurse without bound.
void readValue(std::string_view text, int depth)
{
    readScalars(text);
    if (depth > 3)
        return;
    if (const auto entries = pdfsyntax::dictionaryEntries(text)) {
        for (const pdfsyntax::Entry &entry : *entries)
            readValue(entry.value, depth + 1);
        // Written back unchanged, the dictionary reads as the same entries.
        const std::string rewritten = pdfsyntax::dictionaryText(*entries, {});
        const auto again = pdfsyntax::dictionaryEntries(rewritten);
        fuzzCheck(again && again->size() == entries->size(), "a dictionary written reads back with other entries");
        // Entries are compared pairwise in order, both the key and the value's raw text, so a
        // dictionary writer that reordered or re-spelled values would fail here.
        for (size_t i = 0; i < entries->size(); ++i) {
            fuzzCheck((*again)[i].key == (*entries)[i].key && (*again)[i].value == (*entries)[i].value,
                      "a dictionary entry written reads back as another");
        }
        // The lookup runs on whatever entries were found, and its result is not checked.
        pdfsyntax::valueOf(*entries, "Type");
    }
    if (const auto items = pdfsyntax::arrayItems(text)) {
        for (const std::string_view item : *items)
            readValue(item, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes are viewed as text without a copy, NULs and all.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    readValue(text, 0);
    // The references the cut follows to the objects it copies.
    if (const auto references = pdfsyntax::referencesIn(text)) {
        // Every reference found must name an object number above 0 and a generation that is not
        // negative.
        for (const QPDFObjGen &id : *references)
            fuzzCheck(id.getObj() > 0 && id.getGen() >= 0, "a reference to no object is followed");
    }
    // Every value in turn, as the cut walks a content it copies.
    for (size_t pos = 0; pos < text.size();) {
        // npos means no further value can be read from pos. Otherwise the end must lie past pos,
        // which is also what keeps this loop from spinning forever.
        const size_t end = pdfsyntax::valueEnd(text, pos);
        if (end == std::string_view::npos)
            break;
        fuzzCheck(end > pos && end <= text.size(), "a value ends outside the text");
        pos = end;
    }
    return 0;
}
