#include "rendora/crop/write/cutupdate.h"

#include "rendora/crop/links/cutcatalog.h"
#include "rendora/crop/links/cutlinks.h"
#include "rendora/crop/plan/boxplan.h"
#include "rendora/crop/plan/piecelocator.h"
#include "rendora/crop/write/piecepages.h"
#include "rendora/pdf/cutsource.h"
#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/pdfsyntax.h"
#include "rendora/pdf/pdfupdate.h"
#include "rendora/pdf/usedobjects.h"
#include "rendora/run/exitcodes.h"
#include "rendora/run/guardedrun.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

namespace {

// The update's objects: the pieces' pages, their page tree and a new catalog.
class UpdateBuilder : public CutObjects
{
public:
    UpdateBuilder(int firstNumber, size_t pieceCount, SourceObjects &objects)
        : m_update(firstNumber)
        , m_firstNumber(firstNumber)
        , m_pages(*this, objects, pieceCount, PiecePages::IndirectResources::Copied)
        , m_catalogNumber(m_update.reserve())
    {
    }

    PiecePages &pages()
    {
        return m_pages;
    }

    QPDFObjGen reserve() override
    {
        return QPDFObjGen(m_update.reserve(), 0);
    }

    void define(QPDFObjGen id, std::string text) override
    {
        if (id.getObj() >= m_firstNumber)
            m_update.define(id.getObj(), std::move(text));
        else
            m_update.redefine(id, std::move(text));
    }

    // Hands the update over, once every object is defined.
    PdfUpdate finish(QPDF &pdf, const CutLinks &links)
    {
        m_pages.finishTree();
        QPDFObjectHandle catalog = pdf.getRoot().shallowCopy();
        keepDocumentWideEntries(catalog);
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        const std::string carried = carriedCatalogEntries(catalog, links);
        m_update.define(m_catalogNumber,
                        dictionaryText(catalog, " /Pages " + pdfsyntax::referenceText(m_pages.treeId()) + carried));
        m_update.setRoot(PdfUpdate::reference(m_catalogNumber));
        QPDFObjectHandle trailer = pdf.getTrailer();
        if (isGiven(trailer.getKey("/Info")))
            m_update.setInfo(objectText(trailer.getKey("/Info")));
        QPDFObjectHandle id = trailer.getKey("/ID");
        if (id.isArray() && id.getArrayNItems() == 2 && id.getArrayItem(0).isString())
            m_update.setOriginalId(id.getArrayItem(0).unparse());
        return std::move(m_update);
    }

private:
    PdfUpdate m_update;
    int m_firstNumber;
    PiecePages m_pages;
    int m_catalogNumber;
};

} // namespace

std::optional<int> writeCutAsUpdate(QPDF &pdf, CutSource &source, const CutLayout &plan, bool keepsEveryPage,
                                    const QString &pdfPath, int outHandle, const QString &outPath,
                                    ProgressReporter &progress)
{
    std::optional<PdfUpdate> update;
    try {
        UpdateBuilder builder(source.update->firstNumber, plan.pieces.size(), *source.objects);
        const PieceLocator locator(plan.pieces, int(source.pages.size()));
        const CutLinks links = cutLinks(linkSourcesOf(source.pages, *source.objects, pdf.getRoot()), locator,
                                        builder.pages().pageIds(), *source.objects, builder);
        progress.tick();
        for (size_t i = 0; i < plan.pieces.size(); ++i) {
            builder.pages().add(source.pages[size_t(plan.pieces[i].page)], plan.pieces[i], links.annots[i]);
            progress.tick();
        }
        update = builder.finish(pdf, links);
        // Whatever qpdf had to put right while reading what the pieces share
        // means the file is not what its cross-reference sections say.
        if (pdf.anyWarnings())
            return std::nullopt;
    } catch (const QPDFExc &) {
        return std::nullopt; // the full rewrite reads the file its own way, with repairs
    }

    QString error;
    if (keepsEveryPage) {
        error = update->write(pdfPath, outHandle, source.update->tail);
    } else {
        // Whatever still points at a source page (an action chained behind a
        // link, a reply to a note that was cut away) finds nothing there, so
        // no page the user threw away, nor its content, comes along.
        std::vector<QPDFObjGen> sourcePages;
        for (const SourcePage &page : source.pages) {
            if (page.id.isIndirect())
                sourcePages.push_back(page.id);
        }
        if (!addUsedObjects(*update, *source.fileObjects, sourcePages))
            return std::nullopt;
        progress.tick();
        error = update->writeAlone(pdfPath, outHandle, source.update->tail.isStream);
    }
    if (!error.isEmpty())
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, error));
    return toInt(ExitCode::Ok);
}
