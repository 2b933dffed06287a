#include "rendora/pdf/cutsource.h"

#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/objectnumbering.h"
#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/qpdfobjects.h"
#include "rendora/run/documentpassword.h"

#include <qpdf/QPDF.hh>

#include <QFile>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The first number free for new objects. An entry beyond /Size would be
// shadowed by a new object of the same number, so the larger one counts.
// Nothing when the update's numbers would come near the end of an int.
std::optional<int> firstFreeNumber(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref)
{
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    if (!size.isInteger() || size.getIntValue() <= 0)
        return std::nullopt;
    const long long afterLast = xref.empty() ? 1 : xref.rbegin()->first.getObj() + 1LL;
    const long long first = std::max(size.getIntValue(), afterLast);
    if (first > std::numeric_limits<int>::max() / 2)
        return std::nullopt;
    return int(first);
}

// Whether the file as qpdf read it, without a repair and not encrypted, can
// take an update that every reader understands the same way. A file numbered
// far beyond its objects is cut as a new file instead, numbered anew:
// appended to, the cut would keep the numbers that make readers' tables huge.
std::optional<XrefTail> updatableTail(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref,
                                      const QString &pdfPath)
{
    if (numberedFarBeyondItsObjects(pdf, xref))
        return std::nullopt;
    QPDFObjectHandle trailer = pdf.getTrailer();
    if (isGiven(trailer.getKey("/XRefStm")) || !trailer.getKey("/Root").isIndirect())
        return std::nullopt;
    const std::optional<XrefTail> tail = readXrefTail(pdfPath);
    if (!tail || tail->isStream != trailer.getKey("/Type").isNameAndEquals("/XRef"))
        return std::nullopt;
    return tail;
}

} // namespace

void openSource(QPDF &pdf, const QString &pdfPath)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(pdfPath).constData(), documentPassword().constData());
    // QPDFWriter puts /Size into the trailer it writes only in place of the
    // source's own entry: a source without one (readers repair that) would be
    // written as a file that neither poppler nor qpdf opens. Any value does;
    // the writer puts in the right one.
    QPDFObjectHandle trailer = pdf.getTrailer();
    if (!trailer.getKey("/Size").isInteger())
        trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
}

CutSource readCutSource(QPDF &pdf, const QString &pdfPath, ProgressReporter &progress, SourceReading reading)
{
    // The entries are copied once, for both the check and the reader.
    const bool readPlainly = !pdf.anyWarnings() && !pdf.isEncrypted();
    const std::map<QPDFObjGen, QPDFXRefEntry> xref
        = readPlainly ? pdf.getXRefTable() : std::map<QPDFObjGen, QPDFXRefEntry>();
    if (const std::optional<XrefTail> tail = readPlainly ? updatableTail(pdf, xref, pdfPath) : std::nullopt) {
        if (const std::optional<int> firstNumber = firstFreeNumber(pdf, xref)) {
            auto objects = std::make_unique<FileObjects>(pdf, xref, pdfPath);
            if (reading == SourceReading::Everything)
                objects->inflateAhead();
            std::optional<std::vector<SourcePage>> pages = readPageTree(pdf, *objects, progress);
            // Whatever qpdf had to put right while reading the pages means
            // the file is not what its cross-reference sections say.
            if (pages && !pages->empty() && !pdf.anyWarnings()) {
                FileObjects *fileObjects = objects.get();
                return {std::move(*pages), UpdatePoint{*tail, *firstNumber}, std::move(objects), fileObjects};
            }
        }
    }
    return {allPages(pdf, progress), std::nullopt, std::make_unique<QpdfSourceObjects>(pdf), nullptr};
}

PageGeometry geometryOf(const SourcePage &page)
{
    return pageGeometry(page.mediaBox, page.cropBox, page.rotate);
}
