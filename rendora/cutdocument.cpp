#include "cutdocument.h"

#include "exitcodes.h"
#include "guardedrun.h"
#include "pagegeometry.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <memory>
#include <set>
#include <unistd.h>
#include <unordered_map>

namespace {

// Page attributes a page may take from its ancestors in the page tree.
QPDFObjectHandle inheritedAttribute(QPDFObjectHandle node, const std::string &key)
{
    std::set<QPDFObjGen> visited; // a damaged tree may loop
    while (node.isDictionary()) {
        if (node.hasKey(key))
            return node.getKey(key);
        if (node.isIndirect() && !visited.insert(node.getObjGen()).second)
            break;
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

std::optional<PdfRect> rectAttribute(QPDFObjectHandle page, const std::string &key)
{
    QPDFObjectHandle box = inheritedAttribute(page, key);
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return PdfRect{r.llx, r.lly, r.urx, r.ury}.normalized();
}

PageGeometry geometryOf(QPDFObjectHandle page)
{
    PageGeometry geometry;
    // A page without a usable media box is drawn on US Letter by poppler.
    geometry.mediaBox = rectAttribute(page, "/MediaBox").value_or(PdfRect{0, 0, 612, 792});
    geometry.cropBox = rectAttribute(page, "/CropBox").value_or(geometry.mediaBox);
    QPDFObjectHandle rotate = inheritedAttribute(page, "/Rotate");
    geometry.rotate = rotate.isInteger() ? rotate.getIntValueAsInt() : 0;
    return geometry;
}

QPDFObjectHandle rectangleArray(const PdfRect &rect)
{
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (const double value : {rect.left, rect.bottom, rect.right, rect.top})
        array.appendItem(QPDFObjectHandle::newReal(value, 4));
    return array;
}

// What the pieces of one source page share. Direct objects would be written
// out again inside every piece, so they become indirect once.
struct SharedParts
{
    PageGeometry geometry;
    QPDFObjectHandle resources;
    QPDFObjectHandle contents;
    QPDFObjectHandle group;
    QPDFObjectHandle userUnit;
};

QPDFObjectHandle sharedOnce(QPDF &pdf, QPDFObjectHandle object)
{
    if (object.isNull() || object.isIndirect() || object.isScalar())
        return object;
    return pdf.makeIndirectObject(object);
}

SharedParts sharedPartsOf(QPDF &pdf, QPDFObjectHandle page)
{
    SharedParts parts;
    parts.geometry = geometryOf(page);
    parts.resources = sharedOnce(pdf, inheritedAttribute(page, "/Resources"));
    parts.contents = sharedOnce(pdf, page.getKey("/Contents"));
    parts.group = sharedOnce(pdf, page.getKey("/Group"));
    parts.userUnit = page.getKey("/UserUnit");
    return parts;
}

// A new page that draws the source page's content through a window. Only what
// describes the drawing is taken over: annotations, thread beads, thumbnails
// and structure references all point into the source page, which is not part
// of the output.
QPDFObjectHandle piecePage(SharedParts &parts, const PdfRect &rect, QPDFObjectHandle parent)
{
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/Parent", parent);
    page.replaceKey("/MediaBox", rectangleArray(rect));
    page.replaceKey("/CropBox", rectangleArray(rect));
    if (parts.geometry.normalizedRotation() != 0)
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(parts.geometry.normalizedRotation()));
    page.replaceKey("/Resources", parts.resources.isNull() ? QPDFObjectHandle::newDictionary() : parts.resources);
    if (!parts.contents.isNull())
        page.replaceKey("/Contents", parts.contents);
    if (!parts.group.isNull())
        page.replaceKey("/Group", parts.group);
    if (!parts.userUnit.isNull())
        page.replaceKey("/UserUnit", parts.userUnit);
    return page;
}

// The catalog keeps what holds for the document as a whole. Outlines, named
// destinations, page labels, forms, structure and opening actions all refer to
// source pages; with them gone nothing points at a page that is not in the
// output (and the writer, which copies whatever is reachable, does not drag the
// old page tree along).
void keepDocumentWideEntries(QPDFObjectHandle root)
{
    static const std::set<std::string> kept = {"/Type",   "/Version",         "/Extensions",   "/Metadata",
                                               "/Lang",   "/ViewerPreferences", "/PageLayout", "/PageMode",
                                               "/Names",  "/OCProperties",    "/OutputIntents", "/Collection"};
    for (const std::string &key : root.getKeys()) {
        if (!kept.count(key))
            root.removeKey(key);
    }
    QPDFObjectHandle mode = root.getKey("/PageMode");
    if (mode.isName() && (mode.getName() == "/UseOutlines" || mode.getName() == "/UseThumbs"))
        root.removeKey("/PageMode");
    // Of the name trees only the attached files are free of page references.
    QPDFObjectHandle names = root.getKey("/Names");
    if (names.isDictionary() && names.getKey("/EmbeddedFiles").isDictionary()) {
        QPDFObjectHandle files = QPDFObjectHandle::newDictionary();
        files.replaceKey("/EmbeddedFiles", names.getKey("/EmbeddedFiles"));
        root.replaceKey("/Names", files);
    } else {
        root.removeKey("/Names");
    }
}

int openFailure(const QPDFExc &e, const QString &pdfPath)
{
    if (e.getErrorCode() == qpdf_e_password)
        return fail(ExitCode::Encrypted, QStringLiteral("password-protected: %1").arg(pdfPath));
    return fail(ExitCode::Damaged, QStringLiteral("damaged PDF: %1 (%2)")
                                       .arg(pdfPath, QString::fromStdString(e.getMessageDetail())));
}

int writeTo(QPDF &pdf, int outHandle, const QString &pdfPath, const QString &outPath, ProgressReporter &progress)
{
    // qpdf writes through stdio; its own descriptor lets us close it and see
    // the last write fail (a full disk) before we report success.
    FILE *file = ::fdopen(::dup(outHandle), "wb");
    if (!file)
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1").arg(outPath));
    try {
        QPDFWriter writer(pdf);
        writer.setOutputFile(QFile::encodeName(outPath).constData(), file, false);
        // Object streams keep the thousands of small page dictionaries of a
        // large cut from costing more than the content they show.
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setCompressStreams(true);
        writer.registerProgressReporter(
            std::make_shared<QPDFWriter::FunctionProgressReporter>([&progress](int) { progress.tick(); }));
        writer.write();
    } catch (const QPDFSystemError &e) {
        std::fclose(file);
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, e.what()));
    } catch (const QPDFExc &e) {
        std::fclose(file);
        return fail(ExitCode::Damaged, QStringLiteral("damaged PDF: %1 (%2)")
                                           .arg(pdfPath, QString::fromStdString(e.getMessageDetail())));
    }
    if (std::fclose(file) != 0)
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1").arg(outPath));
    return toInt(ExitCode::Ok);
}

} // namespace

int writeCutDocument(const QVector<BoxLine> &boxes, const QString &pdfPath, int outHandle, const QString &outPath,
                     ProgressReporter &progress)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true); // a repaired file is fine; its warnings are no reason to fail
    std::vector<QPDFObjectHandle> sourcePages;
    try {
        pdf.processFile(QFile::encodeName(pdfPath).constData());
        progress.tick();
        sourcePages = pdf.getAllPages();
    } catch (const QPDFExc &e) {
        return openFailure(e, pdfPath);
    }
    if (sourcePages.empty())
        return fail(ExitCode::Damaged, QStringLiteral("damaged PDF: %1 (no pages found)").arg(pdfPath));
    const QString outOfRange = checkPages(boxes, int(sourcePages.size()));
    if (!outOfRange.isEmpty())
        return fail(ExitCode::BadBoxFile, outOfRange);

    try {
        QPDFObjectHandle tree = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        std::unordered_map<int, SharedParts> shared;
        QStringList skipped;
        for (const BoxLine &box : boxes) {
            auto found = shared.find(box.page);
            if (found == shared.end())
                found = shared.emplace(box.page, sharedPartsOf(pdf, sourcePages[size_t(box.page)])).first;
            const std::optional<PdfRect> rect =
                pieceInUserSpace(found->second.geometry, {box.x, box.y, box.width, box.height});
            if (!rect) {
                skipped.append(QStringLiteral("box file line %1: the piece has no area on page %2, skipped")
                                   .arg(box.lineNumber)
                                   .arg(box.page));
                continue;
            }
            kids.appendItem(pdf.makeIndirectObject(piecePage(found->second, *rect, tree)));
            progress.tick();
        }
        // A failed run says one thing only: why it failed.
        if (kids.getArrayNItems() == 0)
            return fail(ExitCode::NoPieces, QStringLiteral("no pieces to write: every piece is empty or off its page"));
        for (const QString &remark : skipped)
            warn(remark);

        // The whole new page tree at once: removing thousands of pages one by
        // one from the old tree costs time quadratic in the page count.
        tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        tree.replaceKey("/Kids", kids);
        tree.replaceKey("/Count", QPDFObjectHandle::newInteger(kids.getArrayNItems()));
        QPDFObjectHandle root = pdf.getRoot();
        keepDocumentWideEntries(root);
        root.replaceKey("/Pages", tree);
        pdf.updateAllPagesCache();
    } catch (const QPDFExc &e) {
        return openFailure(e, pdfPath);
    }
    return writeTo(pdf, outHandle, pdfPath, outPath, progress);
}
