#include "cutupdate.h"

#include "cutcatalog.h"
#include "cutplan.h"
#include "exitcodes.h"
#include "guardedrun.h"
#include "pdfupdate.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <map>
#include <unordered_map>

namespace {

std::string textOf(QPDFObjectHandle object);

// extraEntries: further "/Key value" pairs, such as references to new objects.
std::string dictionaryText(QPDFObjectHandle dictionary, const std::string &extraEntries = std::string())
{
    std::string text = "<<";
    for (const auto &[key, value] : dictionary.getDictAsMap())
        text += " " + QPDFObjectHandle::newName(key).unparse() + " " + textOf(value);
    return text + extraEntries + " >>";
}

// An object's text as the update writes it. References stay "N G R" and are
// never followed, so nothing they point at is loaded (unparse() itself would
// read every referenced value of a direct dictionary to skip the null ones).
std::string textOf(QPDFObjectHandle object)
{
    if (object.isIndirect())
        return object.unparse();
    if (object.isDictionary())
        return dictionaryText(object);
    if (object.isArray()) {
        std::string text = "[";
        for (const QPDFObjectHandle &item : object.getArrayAsVector())
            text += " " + textOf(item);
        return text + " ]";
    }
    return object.unparse();
}

std::string rectangleText(const PdfRect &rect)
{
    std::string text = "[";
    for (const double value : {rect.left, rect.bottom, rect.right, rect.top})
        text += " " + QPDFObjectHandle::newReal(value, 4).unparse();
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

class UpdateBuilder
{
public:
    explicit UpdateBuilder(int firstNumber)
        : m_update(firstNumber)
        , m_pagesNumber(m_update.reserve())
        , m_catalogNumber(m_update.reserve())
    {
    }

    void addPiece(const SourcePage &source, const CutPiece &piece)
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
        const int number = m_update.reserve();
        m_update.define(number, page + " >>");
        m_kids += " " + PdfUpdate::reference(number);
        ++m_pieceCount;
    }

    // The new page tree, all pieces in one node: readers handle flat trees of
    // thousands of kids well, and it is built at once.
    PdfUpdate finish(QPDF &pdf)
    {
        m_update.define(m_pagesNumber, "<< /Type /Pages /Kids [" + m_kids + " ] /Count " +
                                           std::to_string(m_pieceCount) + " >>");
        QPDFObjectHandle catalog = pdf.getRoot().shallowCopy();
        keepDocumentWideEntries(catalog);
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        m_update.define(m_catalogNumber, dictionaryText(catalog, " /Pages " + PdfUpdate::reference(m_pagesNumber)));
        m_update.setRoot(PdfUpdate::reference(m_catalogNumber));
        QPDFObjectHandle trailer = pdf.getTrailer();
        if (isGiven(trailer.getKey("/Info")))
            m_update.setInfo(textOf(trailer.getKey("/Info")));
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
        if (!isGiven(value))
            return std::string();
        std::string text = textOf(value);
        if (value.isIndirect() || !(value.isDictionary() || value.isArray()))
            return text;
        auto found = m_directObjects.find(text);
        if (found == m_directObjects.end()) {
            const int number = m_update.reserve();
            m_update.define(number, text);
            found = m_directObjects.emplace(std::move(text), number).first;
        }
        return PdfUpdate::reference(found->second);
    }

    SharedText sharedTextOf(SourcePage source)
    {
        return {sharedTextOf(source.resources), sharedTextOf(drawableContents(source.dictionary)),
                sharedTextOf(source.dictionary.getKey("/Group")), textOfGiven(source.dictionary.getKey("/UserUnit"))};
    }

    static std::string textOfGiven(QPDFObjectHandle value)
    {
        return isGiven(value) ? textOf(value) : std::string();
    }

    PdfUpdate m_update;
    int m_pagesNumber;
    int m_catalogNumber;
    std::string m_kids;
    int m_pieceCount = 0;
    std::unordered_map<int, SharedText> m_shared;
    std::map<std::string, int> m_directObjects;
};

} // namespace

std::optional<int> writeCutAsUpdate(QPDF &pdf, const CutPlan &plan, const std::vector<SourcePage> &pages,
                                    const UpdatePoint &at, const QString &pdfPath, int outHandle,
                                    const QString &outPath, ProgressReporter &progress)
{
    std::optional<PdfUpdate> update;
    try {
        UpdateBuilder builder(at.firstNumber);
        for (const CutPiece &piece : plan.pieces) {
            builder.addPiece(pages[size_t(piece.page)], piece);
            progress.tick();
        }
        update = builder.finish(pdf);
        // Whatever qpdf had to put right while reading what the pieces share
        // means the file is not what its cross-reference sections say.
        if (pdf.anyWarnings())
            return std::nullopt;
    } catch (const QPDFExc &) {
        return std::nullopt; // the full rewrite reads the file its own way, with repairs
    }

    const QString error = update->write(pdfPath, outHandle, at.tail);
    if (!error.isEmpty())
        return fail(ExitCode::CannotWrite, QStringLiteral("cannot write %1: %2").arg(outPath, error));
    return toInt(ExitCode::Ok);
}
