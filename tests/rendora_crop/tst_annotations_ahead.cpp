// The annotations of a cut's pages read ahead on a thread of their own, and
// the names their links lead to aimed there: what it reads is what the cut
// reads itself, a page where anything would need qpdf is left to the cut, and
// a name aimed ahead is written only where something the cut keeps uses it.

#include "cropfixtures.h"

#include "rendora/crop/links/annotationsahead.h"
#include "rendora/crop/links/destinationaimer.h"
#include "rendora/crop/links/nameddestinations.h"
#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/objectindex.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <string>
#include <vector>

class AnnotationsAheadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aPageReadsFromTheFileAsTheCutReadsIt();
    void theThreadGivesWhatTheFileGives();
    void aNameAimedAheadIsWrittenOnlyWhenUsed();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

namespace {

constexpr int kPages = 3;
// Page 0's annotations read from the file alone, page 1's too (its /Annots
// and a /Rect given indirectly, a corner of it as well); page 2's rectangle
// is a stream, whose value only qpdf gives.
constexpr int kLeftToTheCut = 2;

QString addAnnotations(const QString &path)
{
    const QString annotated = path + QStringLiteral(".annotated");
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        const auto indirect
            = [&pdf](const std::string &text) { return pdf.makeIndirectObject(QPDFObjectHandle::parse(&pdf, text)); };
        QPDFObjectHandle rect = indirect("[72 600 200 620]");
        pages[0].replaceKey(
            "/Annots",
            QPDFObjectHandle::newArray(
                {indirect("<< /Type /Annot /Subtype /Link /Rect [72 700 300 720] /A << /S /GoTo /D (a) >> >>"),
                 indirect("<< /Type /Annot /Subtype /Text /Rect " + rect.unparse() + " >>")}));
        QPDFObjectHandle corner = indirect("410");
        QPDFObjectHandle annots = indirect("[]");
        annots.appendItem(
            indirect("<< /Type /Annot /Subtype /Link /Rect [100 380 300 " + corner.unparse() + "] /Dest (b) >>"));
        pages[1].replaceKey("/Annots", annots);
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, "72 100 300 120");
        pages[2].replaceKey("/Annots", QPDFObjectHandle::newArray({indirect("<< /Type /Annot /Subtype /Link /Rect "
                                                                            + stream.unparse() + " >>")}));
        const QByteArray name = QFile::encodeName(annotated);
        QPDFWriter writer(pdf, name.constData());
        writer.write();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    if (!QFile::remove(path) || !QFile::rename(annotated, path))
        return QStringLiteral("cannot replace %1").arg(path);
    return applyLayout(path, FileLayout::XrefStream);
}

// Each page's /Annots value as written.
std::vector<std::string> annotsOf(QPDF &pdf)
{
    std::vector<std::string> annots;
    for (QPDFObjectHandle page : pdf.getAllPages())
        annots.push_back(page.getKey("/Annots").unparse());
    return annots;
}

// What the cut reads itself, through text(), where qpdf may be asked.
PageAnnotationsRead readByTheCut(std::string_view annotsValue, FileObjects &objects)
{
    PageAnnotationsRead read;
    if (auto items = pdfsyntax::arrayItems(resolved(annotsValue, objects)))
        read.items = std::move(*items);
    for (const std::string_view item : read.items) {
        const std::optional<QPDFObjGen> id = pdfsyntax::referenceOf(item);
        AnnotationRead annotation;
        annotation.entries = pdfsyntax::dictionaryEntries(id ? objects.text(*id).value_or("") : item);
        if (annotation.entries)
            annotation.rect = rectangleOf(pdfsyntax::valueOf(*annotation.entries, "Rect"), objects);
        read.annotations.push_back(std::move(annotation));
    }
    return read;
}

QString describe(const PageAnnotationsRead &page)
{
    QStringList parts;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const AnnotationRead &annotation = page.annotations[i];
        QStringList entries;
        for (const pdfsyntax::Entry &entry : annotation.entries.value_or(std::vector<pdfsyntax::Entry>()))
            entries.append(QString::fromStdString(entry.key + "=" + std::string(entry.value)));
        const std::optional<PdfRect> r = annotation.rect;
        parts.append(QStringLiteral("%1 {%2} %3")
                         .arg(QString::fromStdString(std::string(page.items[i])), entries.join(QStringLiteral(", ")),
                              r ? QStringLiteral("[%1 %2 %3 %4]").arg(r->left).arg(r->bottom).arg(r->right).arg(r->top)
                                : QStringLiteral("no rectangle")));
    }
    return parts.join(QStringLiteral("; "));
}

// The objects a cut writes, as text by number.
class WrittenObjects : public CutObjects
{
public:
    QPDFObjGen reserve() override
    {
        m_texts.emplace_back();
        return QPDFObjGen(int(m_texts.size()), 0);
    }
    void define(QPDFObjGen id, std::string text) override
    {
        m_texts[size_t(id.getObj() - 1)] = std::move(text);
    }
    std::string all() const
    {
        std::string joined;
        for (const std::string &text : m_texts)
            joined += text + "\n";
        return joined;
    }

private:
    std::vector<std::string> m_texts;
};

} // namespace

void AnnotationsAheadTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("annotated.pdf");
    QVector<PageSpec> pages;
    for (int i = 0; i < kPages; ++i)
        pages.append({QSizeF(612, 792), 0, false, false, {"north", "east", "south", "west"}});
    QCOMPARE(makeQuarterPdf(m_path, pages), QString());
    QCOMPARE(addAnnotations(m_path), QString());
}

void AnnotationsAheadTest::aPageReadsFromTheFileAsTheCutReadsIt()
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(m_path).constData());
    FileObjects objects(pdf, pdf.getXRefTable(), m_path);
    const std::vector<std::string> annots = annotsOf(pdf);
    for (int page = 0; page < kPages; ++page) {
        const std::optional<PageAnnotationsRead> fromFile = readFromFile(annots[size_t(page)], objects);
        QCOMPARE(fromFile.has_value(), page != kLeftToTheCut);
        if (fromFile)
            QCOMPARE(describe(*fromFile), describe(readByTheCut(annots[size_t(page)], objects)));
    }
    // Read by the cut, the rectangle that is a stream is no rectangle.
    QVERIFY(!readByTheCut(annots[kLeftToTheCut], objects).annotations.front().rect);
    // The indirect rectangle and its indirect corner were read.
    QVERIFY(readFromFile(annots[0], objects)->annotations[1].rect.has_value());
    QVERIFY(readFromFile(annots[1], objects)->annotations[0].rect.has_value());
}

// Whichever of the two comes to a page first, and whatever the cut reads
// meanwhile, the cut gets what reading the file gives or nothing.
void AnnotationsAheadTest::theThreadGivesWhatTheFileGives()
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(m_path).constData());
    FileObjects objects(pdf, pdf.getXRefTable(), m_path);
    objects.inflateAhead();
    const std::vector<std::string> annots = annotsOf(pdf);
    std::vector<CutPiece> pieces;
    for (int page = 0; page < kPages; ++page)
        pieces.push_back({page, PdfRect{0, 0, 612, 792}, 0});
    const PieceLocator locator(pieces, kPages);
    for (int round = 0; round < 20; ++round) {
        AnnotationsAhead ahead(annots, locator, objects);
        for (int page = 0; page < kPages; ++page) {
            const std::string expected = describe(readByTheCut(annots[size_t(page)], objects)).toStdString();
            const std::optional<PageAnnotationsRead> taken = ahead.take(page);
            if (page == kLeftToTheCut)
                QVERIFY(!taken);
            else if (taken)
                QCOMPARE(describe(*taken).toStdString(), expected);
        }
    }
}

// The thread reading ahead aims the names of links the cut may yet drop:
// the cut writes a name it did not use itself, and one it uses as it would
// have aimed it.
void AnnotationsAheadTest::aNameAimedAheadIsWrittenOnlyWhenUsed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("named.pdf");
    QCOMPARE(makeQuarterPdf(path, {PageSpec{QSizeF(612, 792), 0, false, false, {"a", "b", "c", "d"}}}), QString());
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData());
        QPDFObjectHandle firstPage = pdf.getAllPages().front();
        const std::string page = firstPage.unparse();
        QPDFObjectHandle target
            = pdf.makeIndirectObject(QPDFObjectHandle::parse(&pdf, "<< /D [" + page + " /XYZ 100 500 null] >>"));
        pdf.getRoot().replaceKey("/Names",
                                 QPDFObjectHandle::parse(&pdf, "<< /Dests << /Names [(ahead) " + target.unparse()
                                                                   + " (cut) [" + page + " /Fit]] >> >>"));
        const QByteArray named = QFile::encodeName(path + ".named");
        QPDFWriter writer(pdf, named.constData());
        writer.write();
    }
    QVERIFY(QFile::remove(path) && QFile::rename(path + ".named", path));
    QCOMPARE(applyLayout(path, FileLayout::XrefStream), QString());

    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    FileObjects objects(pdf, pdf.getXRefTable(), path);
    const std::string nameTree = pdf.getRoot().getKey("/Names").getKey("/Dests").unparse();
    ObjectIndex pageIndex;
    QPDFObjectHandle firstPage = pdf.getAllPages().front();
    pageIndex.set(firstPage.getObjGen(), 0);
    const std::vector<CutPiece> pieces{{0, PdfRect{0, 396, 612, 792}, 0}, {0, PdfRect{0, 0, 612, 396}, 0}};
    const PieceLocator locator(pieces, 1);
    const std::vector<std::string> pieceReferences{"90 0 R", "91 0 R"};
    // What the cut writes for the names it aimed itself.
    const auto aimedByTheCut = [&](std::vector<std::string> used) {
        NamedDestinations named(std::string(), nameTree, objects);
        DestinationAimer aimer(locator, pageIndex, pieceReferences, named, objects);
        for (const std::string &name : used)
            aimer.aimDestination("(" + name + ")");
        WrittenObjects written;
        aimer.writeUsedNameTree(written);
        return written.all();
    };

    NamedDestinations named(std::string(), nameTree, objects);
    DestinationAimer aimer(locator, pageIndex, pieceReferences, named, objects);
    QCOMPARE(aimer.aimDestination("(cut)").outcome, Aim::Outcome::Unchanged); // the cut reads the names
    aimer.aimNameAhead("<< /S /GoTo /D (ahead) >>", true, objects);
    WrittenObjects withoutAhead;
    aimer.writeUsedNameTree(withoutAhead);
    QCOMPARE(withoutAhead.all(), aimedByTheCut({"cut"}));

    QCOMPARE(aimer.aimDestination("(ahead)").outcome, Aim::Outcome::Unchanged);
    WrittenObjects both;
    aimer.writeUsedNameTree(both);
    QCOMPARE(both.all(), aimedByTheCut({"cut", "ahead"}));
    QVERIFY(both.all().find("[90 0 R /XYZ 100 500 null]") != std::string::npos); // on the upper piece
}

QTEST_MAIN(AnnotationsAheadTest)
#include "tst_annotations_ahead.moc"
