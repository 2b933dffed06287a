// A whole file read as both runs read it: qpdf opens it, every object of its
// cross-reference entries is read as text by our own reader (in the mapped
// file or in an inflated object stream), and as stored, and indexed by
// number, and read again by a reader for another thread, the page tree is
// walked as text, and the source is read as the crop run reads it.
#include "fuzzsupport.h"

#include "rendora/pdf/cutsource.h"
#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/objectindex.h"
#include "rendora/pdf/pdfsyntax.h"
#include "rendora/pdf/sourcepages.h"

#include <qpdf/QPDF.hh>

#include <exception>

namespace {

void readAllObjects(QPDF &pdf, const QString &path, ProgressReporter &progress)
{
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    FileObjects objects(pdf, xref, path);
    ObjectIndex index;
    int value = 0;
    for (const auto &[id, entry] : xref) {
        index.set(id, value++);
        objects.isCompressed(id);
        if (const std::optional<std::string_view> text = objects.text(id)) {
            pdfsyntax::dictionaryEntries(*text);
            pdfsyntax::arrayItems(*text);
        }
        // As a copy of the object takes it, a stream with its data.
        bool missing = false;
        if (const std::optional<FileObjects::Stored> stored = objects.stored(id, &missing)) {
            fuzzCheck(!missing, "an object read is said to be missing");
            pdfsyntax::referencesIn(stored->value);
        }
    }
    value = 0;
    for (const auto &[id, entry] : xref)
        fuzzCheck(index.get(id) == value++, "the object index lost an object");
    // A reader for another thread, before anything is read, reads what the
    // first reader read, or misses it.
    FileObjects fresh(pdf, xref, path);
    if (const std::unique_ptr<ConcurrentObjects> other = fresh.concurrentReader()) {
        for (const auto &[id, entry] : xref) {
            other->clearMissed();
            const std::optional<std::string_view> text = other->text(id);
            if (!other->missed())
                fuzzCheck(text && text == objects.text(id), "a reader for another thread read another text");
        }
    }
    readPageTree(pdf, objects, progress);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFiles files;
    const QString path = files.write("source.pdf", data, size);
    UnwatchedProgress progress;
    // qpdf throws for a file it cannot read at all; the runs report that as a
    // damaged file.
    try {
        QPDF pdf;
        openSource(pdf, path);
        readAllObjects(pdf, path, progress);
        readCutSource(pdf, path, progress);
    } catch (const std::exception &) {
    }
    return 0;
}
