#include "cutupdate.h"

#include "cutcatalog.h"
#include "cutlinks.h"
#include "cutplan.h"
#include "exitcodes.h"
#include "cutsource.h"
#include "guardedrun.h"
#include "objecttext.h"
#include "pdfsyntax.h"
#include "pdfupdate.h"
#include "piecelocator.h"
#include "sourceobjects.h"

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
    UpdateBuilder(int firstNumber, size_t pieceCount)
        : m_update(firstNumber)
        , m_firstNumber(firstNumber)
        , m_pagesNumber(m_update.reserve())
        , m_catalogNumber(m_update.reserve())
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
        std::string page = "<< /Type /Page /Parent " + PdfUpdate::reference(m_pagesNumber) +
                           " /MediaBox " + rectangleText(piece.rect) + " /CropBox " + rectangleText(piece.rect);
        if (piece.rotate != 0)
            page += " /Rotate " + std::to_string(piece.rotate);
        page += " /Resources " + (shared.resources.empty() ? std::string("<< >>") : shared.resources);
        if (!shared.contents.empty())
            page += " /Contents " + shared.contents;
        if (!shared.group.empty())
            page += " /Group " + shared.group;
        if (!shared.userUnit.empty())
            page += " /UserUnit " + shared.userUnit;
        if (!annots.empty())
            page += " /Annots " + annots;
        const QPDFObjGen id = m_piecePages[m_pieceCount];
        m_update.define(id.getObj(), page + " >>");
        m_kids += " " + PdfUpdate::reference(id.getObj());
        ++m_pieceCount;
    }

    // The new page tree, all pieces in one node: readers handle flat trees of
    // thousands of kids well, and it is built at once.
    PdfUpdate finish(QPDF &pdf, const CutLinks &links)
    {
        m_update.define(m_pagesNumber, "<< /Type /Pages /Kids [" + m_kids + " ] /Count " +
                                           std::to_string(m_pieceCount) + " >>");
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
    std::string sharedTextOf(std::string_view value)
    {
        if (value.empty() || value == "null")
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

    SharedText sharedTextOf(const SourcePage &source)
    {
        const auto entries = pdfsyntax::dictionaryEntries(source.dictionary).value_or(std::vector<pdfsyntax::Entry>());
        const std::string_view userUnit = pdfsyntax::valueOf(entries, "UserUnit");
        return {sharedTextOf(source.resources), sharedTextOf(pdfsyntax::valueOf(entries, "Contents")),
                sharedTextOf(pdfsyntax::valueOf(entries, "Group")),
                userUnit == "null" ? std::string() : std::string(userUnit)};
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
};

// The first number free for new objects. An entry beyond /Size would be
// shadowed by a new object of the same number, so the larger one counts.
std::optional<int> firstFreeNumber(QPDF &pdf, const CutSource &source)
{
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    if (!size.isInteger() || size.getIntValue() <= 0)
        return std::nullopt;
    return std::max(size.getIntValueAsInt(), source.objectCount);
}

// Whether the file as qpdf read it can take an update that every reader
// understands the same way.
std::optional<XrefTail> updatableTail(QPDF &pdf, const QString &pdfPath)
{
    if (pdf.anyWarnings() || pdf.isEncrypted())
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

std::optional<int> writeCutAsUpdate(QPDF &pdf, CutSource &source, const CutPlan &plan, const QString &pdfPath,
                                    int outHandle, const QString &outPath, ProgressReporter &progress)
{
    std::optional<PdfUpdate> update;
    std::optional<XrefTail> tail;
    try {
        tail = updatableTail(pdf, pdfPath);
        const std::optional<int> firstNumber = tail ? firstFreeNumber(pdf, source) : std::nullopt;
        if (!firstNumber)
            return std::nullopt;
        UpdateBuilder builder(*firstNumber, plan.pieces.size());
        const PieceLocator locator(plan.pieces, int(source.pages.size()));
        const CutLinks links = cutLinks(linkSourcesOf(source.pages, pdf.getRoot()), locator, builder.piecePages(),
                                        *source.objects, builder);
        progress.tick();
        for (size_t i = 0; i < plan.pieces.size(); ++i) {
            builder.addPiece(source.pages[size_t(plan.pieces[i].page)], plan.pieces[i], links.annots[i]);
            progress.tick();
        }
        update = builder.finish(pdf, links);
        // Whatever qpdf had to put right while the links were read means the
        // file is not what its cross-reference sections say.
        if (pdf.anyWarnings())
            return std::nullopt;
    } catch (const QPDFExc &) {
        return std::nullopt; // the full rewrite reads the file its own way, with repairs
    }

    const QString error = update->write(pdfPath, outHandle, *tail);
    if (!error.isEmpty())
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, error));
    return toInt(ExitCode::Ok);
}
