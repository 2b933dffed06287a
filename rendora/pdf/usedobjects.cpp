/*
 * Copies into the update, as the file stores them, the source objects its texts lead to, following
 * references from object to object. An object listed in nulled is written as null instead, and its
 * references are not followed.
 */
#include "rendora/pdf/usedobjects.h"

#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/objectindex.h"
#include "rendora/pdf/pdfsyntax.h"
#include "rendora/pdf/pdfupdate.h"

#include <string>

bool addUsedObjects(PdfUpdate &update, FileObjects &source, const std::vector<QPDFObjGen> &nulled)
{
    // Only ids that were set read back as zero or more, so get(id) >= 0 marks membership in both
    // indexes.
    ObjectIndex isNulled;
    for (const QPDFObjGen &id : nulled)
        isNulled.set(id, 1);
    // Depth first with a list of its own: no length of a chain of objects
    // (an outline's thousands of /Next) can exhaust the stack.
    std::vector<QPDFObjGen> pending;
    const auto follow = [&pending](std::string_view text) {
        const auto references = pdfsyntax::referencesIn(text);
        if (references)
            pending.insert(pending.end(), references->begin(), references->end());
        return references.has_value();
    };
    for (const std::string_view text : update.texts()) {
        if (!follow(text))
            return false;
    }
    ObjectIndex reached;
    while (!pending.empty()) {
        const QPDFObjGen id = pending.back();
        pending.pop_back();
        // Each id is handled once, so shared or looping references end. An object the update
        // already defines keeps its new value and is not followed further.
        if (reached.get(id) >= 0 || update.defines(id))
            continue;
        reached.set(id, 1);
        if (isNulled.get(id) >= 0) {
            update.redefine(id, "null");
            continue;
        }
        bool missing = false;
        const std::optional<FileObjects::Stored> stored = source.stored(id, &missing);
        if (!stored) {
            if (missing)
                continue; // read as null by every reader, written or not
            return false;
        }
        if (!follow(stored->value))
            return false;
        // Stream data stays as stored, so the /Length and filters in its dictionary still describe
        // it.
        if (stored->streamData)
            update.redefine(
                id, std::string(stored->value) + "\nstream\n" + std::string(*stored->streamData) + "\nendstream",
                PdfUpdate::Kind::Stream);
        else
            update.redefine(id, std::string(stored->value));
    }
    return true;
}
