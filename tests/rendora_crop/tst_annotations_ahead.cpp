// The annotations of a cut's pages read ahead on a thread of their own: what
// it reads is what the cut reads itself, and a page where anything would
// need qpdf is left to the cut.

#include "cropfixtures.h"

#include "rendora/crop/links/annotationsahead.h"
#include "rendora/pdf/fileobjects.h"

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
        const auto indirect = [&pdf](const std::string &text) {
            return pdf.makeIndirectObject(QPDFObjectHandle::parse(&pdf, text));
        };
        QPDFObjectHandle rect = indirect("[72 600 200 620]");
        pages[0].replaceKey(
            "/Annots",
            QPDFObjectHandle::newArray(
                {indirect("<< /Type /Annot /Subtype /Link /Rect [72 700 300 720] /A << /S /GoTo /D (a) >> >>"),
                 indirect("<< /Type /Annot /Subtype /Text /Rect " + rect.unparse() + " >>")}));
        QPDFObjectHandle corner = indirect("410");
        QPDFObjectHandle annots = indirect("[]");
        annots.appendItem(indirect("<< /Type /Annot /Subtype /Link /Rect [100 380 300 " + corner.unparse()
                                   + "] /Dest (b) >>"));
        pages[1].replaceKey("/Annots", annots);
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, "72 100 300 120");
        pages[2].replaceKey("/Annots", QPDFObjectHandle::newArray({indirect(
                                           "<< /Type /Annot /Subtype /Link /Rect " + stream.unparse() + " >>")}));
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
        parts.append(QStringLiteral("%1 {%2} %3").arg(QString::fromStdString(std::string(page.items[i])),
                                                         entries.join(QStringLiteral(", ")),
                                                         r ? QStringLiteral("[%1 %2 %3 %4]")
                                                                 .arg(r->left)
                                                                 .arg(r->bottom)
                                                                 .arg(r->right)
                                                                 .arg(r->top)
                                                           : QStringLiteral("no rectangle")));
    }
    return parts.join(QStringLiteral("; "));
}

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

QTEST_MAIN(AnnotationsAheadTest)
#include "tst_annotations_ahead.moc"
