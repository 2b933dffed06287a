/*
 * Builds the CutSource for a document qpdf has opened. It first tries to read the objects as text
 * straight from the file. If that is refused, it falls back to qpdf's own page list. readAsText
 * changes source only when it succeeds, so the fallback starts from an empty page list. Inherited
 * page values are unparsed into texts, which owns the strings that the pages' views point at.
 */
#include "cutsource.h"

#include "fileobjects.h"
#include "guardedrun.h"
#include "objecttext.h"
#include "qpdfobjects.h"

#include <qpdf/QPDF.hh>

#include <set>

namespace {

// Page attributes a page may take from its ancestors in the page tree.
QPDFObjectHandle inheritedAttribute(QPDFObjectHandle node, const std::string &key)
{
    std::set<QPDFObjGen> visited; // a damaged tree may loop
    while (node.isDictionary()) {
        if (node.hasKey(key))
            return node.getKey(key);
        // Only an indirect node can be met twice; a repeat ends the walk and yields null.
        if (node.isIndirect() && !visited.insert(node.getObjGen()).second)
            break;
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

std::string_view inheritedText(QPDFObjectHandle page, const std::string &key, std::deque<std::string> &texts)
{
    QPDFObjectHandle value = inheritedAttribute(page, key);
    if (!isGiven(value))
        return std::string_view();
    // A deque keeps earlier elements in place on push_back, so views returned before stay valid.
    texts.push_back(objectText(value));
    return texts.back();
}

bool readAsText(QPDF &pdf, const QString &pdfPath, CutSource &source, ProgressReporter &progress)
{
    // Warnings from opening, or encryption, mean the file's bytes are not the objects' text as
    // qpdf sees it.
    if (pdf.anyWarnings() || pdf.isEncrypted())
        return false;
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    auto objects = std::make_unique<FileObjects>(pdf, xref, pdfPath);
    std::optional<std::vector<SourcePage>> pages =
        readPageTree(objectText(pdf.getRoot().getKey("/Pages")), *objects, progress);
    // Whatever qpdf had to put right on the way means the file is not what
    // its cross-reference sections say.
    if (!pages || pages->empty() || pdf.anyWarnings())
        return false;
    source.objects = std::move(objects);
    source.pages = std::move(*pages);
    source.readAsText = true;
    // Example: a largest listed object number of 57 gives 58; an empty table gives 1.
    source.objectCount = xref.empty() ? 1 : xref.rbegin()->first.getObj() + 1;
    return true;
}

} // namespace

CutSource readCutSource(QPDF &pdf, const QString &pdfPath, ProgressReporter &progress)
{
    CutSource source;
    if (readAsText(pdf, pdfPath, source, progress))
        return source;
    source.objects = std::make_unique<QpdfSourceObjects>(pdf);
    // Each page records its own text and its inherited MediaBox, CropBox, Rotate and Resources
    // values, empty where none is given.
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        const QPDFObjGen id = page.getObjGen();
        source.pages.push_back({id, source.objects->text(id).value_or(std::string_view()),
                                inheritedText(page, "/MediaBox", source.texts),
                                inheritedText(page, "/CropBox", source.texts),
                                inheritedText(page, "/Rotate", source.texts),
                                inheritedText(page, "/Resources", source.texts)});
        progress.tick();
    }
    return source;
}
