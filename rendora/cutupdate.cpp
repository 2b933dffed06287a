#include "cutupdate.h"

#include "cutcatalog.h"
#include "cutlinks.h"
#include "cutplan.h"
#include "cutsource.h"
#include "exitcodes.h"
#include "guardedrun.h"
#include "objecttext.h"
#include "pdfsyntax.h"
#include "pdfupdate.h"
#include "piecelocator.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

std::string rectangleText(const PdfRect &rect)
{
    std::string text = "[";
    for (const double value : {rect.left, rect.bottom, rect.right, rect.top})
        text += " " + pdfsyntax::numberText(value);
    return text + " ]";
}

// What the pieces of one source page share, as the text of a value each.
struct SharedText
{
    std::string resources;
    std::string contents;
    std::string group;
    std::string userUnit;
};

// The update's objects. The numbers of the pieces' pages are taken first, so
// that links anywhere in the document can point at any piece.
class UpdateBuilder : public CutObjects
{
public:
    UpdateBuilder(int firstNumber, size_t pieceCount, SourceObjects &objects)
        : m_update(firstNumber)
        , m_firstNumber(firstNumber)
        , m_pagesNumber(m_update.reserve())
        , m_catalogNumber(m_update.reserve())
        , m_objects(objects)
    {
        m_piecePages.reserve(pieceCount);
        for (size_t i = 0; i < pieceCount; ++i)
            m_piecePages.emplace_back(m_update.reserve(), 0);
    }

    const std::vector<QPDFObjGen> &piecePages() const
    {
        return m_piecePages;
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

    // Defines the next piece's page; annots: its /Annots value, empty for none.
    void addPiece(const SourcePage &source, const CutPiece &piece, const std::string &annots)
    {
        auto found = m_shared.find(piece.page);
        if (found == m_shared.end())
            found = m_shared.emplace(piece.page, sharedTextOf(source)).first;
        const SharedText &shared = found->second;
        std::string page = "<< /Type /Page /Parent " + PdfUpdate::reference(m_pagesNumber) + " /MediaBox "
                           + rectangleText(piece.rect) + " /CropBox " + rectangleText(piece.rect);
        if (piece.rotate != 0)
            page += " /Rotate " + std::to_string(piece.rotate);
        page += " /Resources " + (shared.resources.empty() ? std::string("<< >>") : shared.resources);
        if (!shared.contents.empty())
            page += " /Contents " + shared.contents;
        if (!shared.group.empty())
            page += " /Group " + shared.group;
        if (!shared.userUnit.empty())
            page += " /UserUnit " + shared.userUnit;
        // An array of its own: a reader that walks the page tree (the check
        // that the cut reads back, among others) then meets one reference
        // per page, not every annotation of the document.
        if (!annots.empty()) {
            const int number = m_update.reserve();
            m_update.define(number, annots);
            page += " /Annots " + PdfUpdate::reference(number);
        }
        const QPDFObjGen id = m_piecePages[m_pieceCount];
        m_update.define(id.getObj(), page + " >>");
        m_kids += " " + PdfUpdate::reference(id.getObj());
        ++m_pieceCount;
    }

    // The new page tree, all pieces in one node: readers handle flat trees of
    // thousands of kids well, and it is built at once.
    PdfUpdate finish(QPDF &pdf, const CutLinks &links)
    {
        m_update.define(m_pagesNumber,
                        "<< /Type /Pages /Kids [" + m_kids + " ] /Count " + std::to_string(m_pieceCount) + " >>");
        QPDFObjectHandle catalog = pdf.getRoot().shallowCopy();
        keepDocumentWideEntries(catalog);
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        const std::string carried = carriedCatalogEntries(catalog, links);
        m_update.define(m_catalogNumber,
                        dictionaryText(catalog, " /Pages " + PdfUpdate::reference(m_pagesNumber) + carried));
        m_update.setRoot(PdfUpdate::reference(m_catalogNumber));
        QPDFObjectHandle trailer = pdf.getTrailer();
        if (isGiven(trailer.getKey("/Info")))
            m_update.setInfo(objectText(trailer.getKey("/Info")));
        QPDFObjectHandle id = trailer.getKey("/ID");
        if (id.isArray() && id.getArrayNItems() == 2 && id.getArrayItem(0).isString())
            m_update.setOriginalId(id.getArrayItem(0).unparse());
        return m_update;
    }

private:
    // A direct value would be written out again inside every piece, so it
    // becomes one new object, shared by every page that has the same value.
    std::string sharedTextOf(QPDFObjectHandle value)
    {
        return isGiven(value) ? sharedTextOf(objectText(value)) : std::string();
    }

    std::string sharedTextOf(std::string_view value)
    {
        if (value.empty())
            return std::string();
        std::string text(value);
        if (!pdfsyntax::isDictionary(value) && !pdfsyntax::isArray(value))
            return text;
        auto found = m_directObjects.find(text);
        if (found == m_directObjects.end()) {
            const int number = m_update.reserve();
            m_update.define(number, text);
            found = m_directObjects.emplace(std::move(text), number).first;
        }
        return PdfUpdate::reference(found->second);
    }

    // Readers that walk the page tree read each page's resources (poppler,
    // to pass them down the tree). The source keeps them in its object
    // streams among everything else, so reading them would mean inflating and
    // parsing most of the source; a copy among the pieces costs little.
    std::string resourcesTextOf(QPDFObjectHandle value)
    {
        if (!value.isIndirect())
            return sharedTextOf(value);
        const QPDFObjGen id = value.getObjGen();
        auto found = m_copiedResources.find(id);
        if (found == m_copiedResources.end()) {
            const std::optional<std::string_view> text = m_objects.text(id);
            if (!text || !pdfsyntax::isDictionary(*text))
                return objectText(value);
            const int number = m_update.reserve();
            m_update.define(number, std::string(*text));
            found = m_copiedResources.emplace(id, number).first;
        }
        return PdfUpdate::reference(found->second);
    }

    // The page's own entries are read as text, like its page tree: qpdf would
    // parse the page's whole object stream.
    SharedText sharedTextOf(const SourcePage &source)
    {
        const std::optional<std::string_view> text = m_objects.text(source.id);
        const auto entries = text ? pdfsyntax::dictionaryEntries(*text) : std::nullopt;
        if (!entries)
            return {resourcesTextOf(source.resources), {}, {}, {}};
        const auto given = [&entries](const char *key) {
            const std::string_view value = pdfsyntax::valueOf(*entries, key);
            return value == "null" ? std::string_view() : value;
        };
        // Contents that are neither a stream nor an array of streams draw
        // nothing, and a reader stumbles over them: the piece gets none.
        std::string_view contents = given("Contents");
        if (!contents.empty() && !pdfsyntax::referenceOf(contents) && !pdfsyntax::isArray(contents))
            contents = std::string_view();
        return {resourcesTextOf(source.resources), sharedTextOf(contents), sharedTextOf(given("Group")),
                std::string(given("UserUnit"))};
    }

    PdfUpdate m_update;
    int m_firstNumber;
    int m_pagesNumber;
    int m_catalogNumber;
    std::vector<QPDFObjGen> m_piecePages;
    std::string m_kids;
    size_t m_pieceCount = 0;
    std::unordered_map<int, SharedText> m_shared;
    std::map<std::string, int> m_directObjects;
    std::map<QPDFObjGen, int> m_copiedResources;
    SourceObjects &m_objects;
};

} // namespace

std::optional<int> writeCutAsUpdate(QPDF &pdf, CutSource &source, const CutLayout &plan, const QString &pdfPath,
                                    int outHandle, const QString &outPath, ProgressReporter &progress)
{
    std::optional<PdfUpdate> update;
    try {
        UpdateBuilder builder(source.update->firstNumber, plan.pieces.size(), *source.objects);
        const PieceLocator locator(plan.pieces, int(source.pages.size()));
        const CutLinks links = cutLinks(linkSourcesOf(source.pages, *source.objects, pdf.getRoot()), locator,
                                        builder.piecePages(), *source.objects, builder);
        progress.tick();
        for (size_t i = 0; i < plan.pieces.size(); ++i) {
            builder.addPiece(source.pages[size_t(plan.pieces[i].page)], plan.pieces[i], links.annots[i]);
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

    const QString error = update->write(pdfPath, outHandle, source.update->tail);
    if (!error.isEmpty())
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, error));
    return toInt(ExitCode::Ok);
}
