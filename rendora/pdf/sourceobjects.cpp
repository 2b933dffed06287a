/*
 * Gives every SourceObjects reader a default of no concurrent reader, and reads values that may be
 * references through any reader, so rectangleOf works the same on either writer's objects.
 */
#include "rendora/pdf/sourceobjects.h"

#include "rendora/pdf/pdfsyntax.h"

std::unique_ptr<ConcurrentObjects> SourceObjects::concurrentReader()
{
    return nullptr;
}

std::string_view resolved(std::string_view value, SourceObjects &objects)
{
    const std::optional<QPDFObjGen> reference = pdfsyntax::referenceOf(value);
    if (!reference)
        return value;
    // A reference to an object that cannot be read, or to a stream (whose text is nothing), gives
    // empty text, which the parsers that follow reject.
    return objects.text(*reference).value_or(std::string_view());
}

std::optional<PdfRect> rectangleOf(std::string_view value, SourceObjects &objects)
{
    // The array and each corner may be references: in "[0 0 5 0 R 792]" the third corner is the
    // text of object 5.
    const auto items = pdfsyntax::arrayItems(resolved(value, objects));
    if (!items || items->size() != 4)
        return std::nullopt;
    double corners[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> number = pdfsyntax::numberOf(resolved((*items)[i], objects));
        if (!number)
            return std::nullopt;
        corners[i] = *number;
    }
    return PdfRect{corners[0], corners[1], corners[2], corners[3]}.normalized();
}
