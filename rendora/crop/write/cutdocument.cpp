#include "rendora/crop/write/cutdocument.h"

#include "rendora/crop/links/cutcatalog.h"
#include "rendora/crop/links/cutlinks.h"
#include "rendora/crop/plan/boxplan.h"
#include "rendora/crop/plan/piecelocator.h"
#include "rendora/crop/write/cutcopy.h"
#include "rendora/crop/write/cutupdate.h"
#include "rendora/crop/write/encryptioncheck.h"
#include "rendora/crop/write/outputcheck.h"
#include "rendora/crop/write/piecepages.h"
#include "rendora/crop/write/writingorder.h"
#include "rendora/pdf/cutsource.h"
#include "rendora/pdf/qpdfobjects.h"
#include "rendora/run/documentpassword.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"
#include "rendora/run/pdfinput.h"
#include "rendora/run/platform.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

int openFailure(const QPDFExc &e, const QString &pdfPath)
{
    if (e.getErrorCode() == qpdf_e_password)
        return passwordFailure(pdfPath);
    return unreadableInput(
        pdfPath, QStringLiteral("damaged PDF: %1 (%2)").arg(pdfPath, QString::fromStdString(e.getMessageDetail())));
}

int writeTo(QPDF &cut, QPDF &source, int outHandle, const QString &pdfPath, const QString &outPath,
            ProgressReporter &progress)
{
    // qpdf writes through stdio; its own descriptor lets us close it and see
    // the last write fail (a full disk) before we report success.
    FILE *file = platform::streamOnDuplicate(outHandle, "wb");
    if (!file)
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1").arg(outPath));
    try {
        // The writer keeps the name's pointer, not a copy, until it is done.
        const QByteArray outName = QFile::encodeName(outPath);
        QPDFWriter writer(cut);
        writer.setOutputFile(outName.constData(), file, false);
        writer.setMinimumPDFVersion(source.getPDFVersion(), source.getExtensionLevel());
        // Encryption that viewers cannot read protects nothing they show (they
        // showed the document without it), and would keep the cut from opening.
        if (source.isEncrypted() && viewersReadEncryptionOf(source))
            writer.copyEncryptionParameters(source);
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
        return fail(ExitCode::Damaged,
                    QStringLiteral("damaged PDF: %1 (%2)").arg(pdfPath, QString::fromStdString(e.getMessageDetail())));
    }
    if (std::fclose(file) != 0)
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1").arg(outPath));
    return toInt(ExitCode::Ok);
}

// Builds the cut inside the opened document: new pages for the pieces, with
// the links carried over, a page tree of them, and the catalog's
// document-wide entries. Returns the pieces' pages.
std::vector<QPDFObjectHandle> buildCut(QPDF &pdf, QpdfCutObjects &objects, CutSource &source, const CutLayout &plan,
                                       ProgressReporter &progress)
{
    PiecePages pages(objects, *source.objects, plan.pieces.size(), PiecePages::IndirectResources::Referred);
    QPDFObjectHandle root = pdf.getRoot();
    const PieceLocator locator(plan.pieces, int(source.pages.size()));
    const CutLinks links = cutLinks(linkSourcesOf(source.pages, *source.objects, root), locator, pages.pageIds(),
                                    *source.objects, objects);
    progress.tick();
    std::vector<QPDFObjectHandle> pieces;
    pieces.reserve(plan.pieces.size());
    for (size_t i = 0; i < plan.pieces.size(); ++i) {
        pages.add(source.pages[size_t(plan.pieces[i].page)], plan.pieces[i], links.annots[i]);
        pieces.push_back(pdf.getObject(pages.pageIds()[i]));
        progress.tick();
    }
    pages.finishTree();

    keepDocumentWideEntries(root);
    const std::string carried = carriedCatalogEntries(root, links);
    for (const auto &[key, value] : parsedValue(pdf, "<<" + carried + " >>").getDictAsMap())
        root.replaceKey(key, value);
    root.replaceKey("/Pages", pdf.getObject(pages.treeId()));
    // The pieces are the document's pages now; whatever still points at a
    // source page (an action chained behind a link, a reply to a note that
    // was cut away) finds nothing there, so no page the user threw away,
    // nor its content, comes along into the cut.
    for (const SourcePage &page : source.pages) {
        if (page.id.isIndirect())
            pdf.replaceObject(page.id, QPDFObjectHandle::newNull());
    }
    pdf.updateAllPagesCache();
    return pieces;
}

size_t keptPageCount(const CutLayout &plan, size_t pageCount)
{
    std::vector<bool> kept(pageCount, false);
    for (const CutPiece &piece : plan.pieces)
        kept[size_t(piece.page)] = true;
    return size_t(std::count(kept.begin(), kept.end(), true));
}

// The whole document written anew: qpdf's own reading of the source, with
// whatever repairs it needed. qpdf's writer reads every object of the
// document it writes: copied into a new document, the cut takes only what its
// pages use, but holds that twice, which is worth it when most of the
// document is left out.
int rewriteCut(QPDF &pdf, CutSource &source, const CutLayout &plan, size_t keptPages, int outHandle,
               const QString &pdfPath, const QString &outPath, ProgressReporter &progress)
{
    QPDF cut;
    cut.setSuppressWarnings(true);
    const bool copy = 2 * keptPages <= source.pages.size();
    try {
        QpdfCutObjects objects(pdf);
        const std::vector<QPDFObjectHandle> pieces = buildCut(pdf, objects, source, plan, progress);
        if (copy)
            copyCut(pdf, objects, pieces, cut);
    } catch (const QPDFExc &e) {
        return openFailure(e, pdfPath);
    }
    return writeTo(copy ? cut : pdf, pdf, outHandle, pdfPath, outPath, progress);
}

} // namespace

int writeCutDocument(const QVector<BoxLine> &boxes, const QString &pdfPath, int outHandle, const QString &outPath,
                     ProgressReporter &progress)
{
    QPDF pdf;
    CutSource source;
    CutLayout plan;
    try {
        openSource(pdf, pdfPath);
        progress.tick();
        source = readCutSource(pdf, pdfPath, progress, SourceReading::Everything);
        if (source.pages.empty())
            return fail(ExitCode::Damaged, QStringLiteral("damaged PDF: %1 (no pages found)").arg(pdfPath));
        const QString outOfRange = checkPages(boxes, int(source.pages.size()));
        if (!outOfRange.isEmpty())
            return fail(ExitCode::BadBoxFile, outOfRange);
        plan = planCut(boxes, [&source](int page) { return geometryOf(source.pages[size_t(page)]); });
    } catch (const QPDFExc &e) {
        return openFailure(e, pdfPath);
    }
    if (const int code = reportPlan(plan))
        return code;
    const int pieceCount = int(plan.pieces.size());
    const size_t keptPages = keptPageCount(plan, source.pages.size());

    // Writing from the objects as text keeps the source's bytes as they are,
    // but only a file that every reader reads alike can take it.
    const bool tryUpdate = source.update && !pdf.anyWarnings();
    const bool keepsEveryPage = keptPages == source.pages.size();
    CutWritingSteps steps;
    steps.appendUpdate
        = [&] { return writeCutAsUpdate(pdf, source, plan, keepsEveryPage, pdfPath, outHandle, outPath, progress); };
    // The source read without a warning, so one now means the update is at
    // fault.
    steps.updateReadsBack = [&] {
        const WrittenPdfCheck check = checkWrittenPdf(outHandle, pieceCount, progress);
        return check.problem.isEmpty() && !check.warned;
    };
    steps.emptyOutput = [&] {
        const bool emptied = platform::emptyFile(outHandle);
        progress.tick();
        return emptied;
    };
    steps.rewrite = [&] { return rewriteCut(pdf, source, plan, keptPages, outHandle, pdfPath, outPath, progress); };
    // A warning may only repeat an oddity of the source (qpdf keeps a
    // misspelt name as it found it); what counts is that the file opens.
    steps.rewriteProblem = [&] { return checkWrittenPdf(outHandle, pieceCount, progress).problem; };
    return writeInOrder(tryUpdate, steps, outPath);
}
