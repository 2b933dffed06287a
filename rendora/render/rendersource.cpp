#include "rendora/render/rendersource.h"

#include "rendora/pdf/objectnumbering.h"
#include "rendora/render/repairedcopy.h"
#include "rendora/run/documentpassword.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>

#include <QFile>

#include <algorithm>
#include <exception>

namespace {

// placeholders: 1-based pages that poppler reads but that stand for pages
// which could not be read.
RenderSource renderSourceFrom(QByteArray contents, const std::vector<int> &placeholders = {})
{
    RenderSource source;
    source.contents = std::move(contents);
    source.document = openDocument(source.contents);
    if (!source.document || source.document->isLocked())
        return source;
    const int pageCount = std::max(0, source.document->numPages());
    source.pages.resize(size_t(pageCount));
    for (int i = 0; i < pageCount; ++i) {
        const std::unique_ptr<Poppler::Page> page = source.document->page(i);
        // Poppler passes over a page it cannot read and numbers the next one
        // in its place, or reads no page after it at all: none after it is
        // asked for.
        if (!page)
            break;
        source.pages[size_t(i)].points = page->pageSizeF();
        source.pages[size_t(i)].readable = !std::binary_search(placeholders.begin(), placeholders.end(), i + 1);
    }
    return source;
}

// Poppler keeps a slot for every object number up to the largest, in each
// copy of the document the run opens (one per rendering thread). Only the
// cross-reference sections are read here; a file that needs repairs to be
// read at all is left to poppler as it is, since finding its objects would
// take a scan of the whole file.
bool fileNumberedFarBeyondItsObjects(const QString &pdfPath)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        pdf.processFile(QFile::encodeName(pdfPath).constData(), documentPassword().constData());
        return numberedFarBeyondItsObjects(pdf);
    } catch (const std::exception &) {
        return false;
    }
}

bool readsEveryPage(const RenderSource &source)
{
    return source.document && !source.pages.empty() && source.readableCount() == int(source.pages.size());
}

} // namespace

int RenderSource::readableCount() const
{
    return int(std::count_if(pages.begin(), pages.end(), [](const SourcePageView &page) { return page.readable; }));
}

std::unique_ptr<Poppler::Document> openDocument(const QByteArray &contents)
{
    // Poppler tries the owner password first, then the user password: the
    // one password given may be either.
    std::unique_ptr<Poppler::Document> document
        = Poppler::Document::loadFromData(contents, documentPassword(), documentPassword());
    if (document && !document->isLocked()) {
        document->setRenderBackend(Poppler::Document::SplashBackend);
        // What a viewer shows: smooth text and graphics.
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    return document;
}

int readRenderSource(const QString &pdfPath, RenderFrom from, RenderSource &source, ProgressReporter &progress)
{
    if (from == RenderFrom::CopyWithoutForm || fileNumberedFarBeyondItsObjects(pdfPath)) {
        const FormFields form = from == RenderFrom::CopyWithoutForm ? FormFields::Dropped : FormFields::Kept;
        RepairedCopy copy = repairedCopy(pdfPath, form, progress);
        source = renderSourceFrom(std::move(copy.pdf), copy.placeholders);
        return toInt(ExitCode::Ok);
    }
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ExitCode::FileNotFound, QStringLiteral("cannot read %1: %2").arg(pdfPath, file.errorString()));
    source = renderSourceFrom(file.readAll());
    file.close();
    if (source.document && source.document->isLocked())
        return passwordFailure(pdfPath);
    progress.tick();
    if (readsEveryPage(source))
        return toInt(ExitCode::Ok);
    RepairedCopy copy = repairedCopy(pdfPath, FormFields::Kept, progress);
    RenderSource repaired = renderSourceFrom(std::move(copy.pdf), copy.placeholders);
    const int readable = repaired.readableCount();
    if (repaired.document && !repaired.document->isLocked() && readable > 0 && readable >= source.readableCount())
        source = std::move(repaired);
    return toInt(ExitCode::Ok);
}
