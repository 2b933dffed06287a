// The crop run cuts what the editor saw: pieces measured on the 150 dpi page
// image, converted to points, come out as pages of exactly that size showing
// exactly that part of the page, whatever the page's /Rotate and boxes.

#include "cropfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <set>

Q_DECLARE_METATYPE(QVector<PageSpec>)
Q_DECLARE_METATYPE(FileLayout)
Q_DECLARE_METATYPE(QVector<int>)

namespace {

const QStringList kWords = {"apple", "berry", "cherry", "damson", "elder", "guava",  "grape",  "hazel",
                            "kiwi",  "lemon", "mango",  "nutmeg", "olive", "pepper", "quince", "rhubarb"};

QStringList wordsOfPage(int page)
{
    return kWords.mid(page * 4, 4);
}

// Quarter of the page as shown (0 top-left, 1 top-right, 2 bottom-left,
// 3 bottom-right) -> quarter of the page as drawn, for a clockwise /Rotate.
int drawnQuarter(int shownQuarter, int rotate)
{
    static const int turned90[] = {2, 0, 3, 1};
    int quarter = shownQuarter;
    for (int r = 0; r < rotate; r += 90)
        quarter = turned90[quarter];
    return quarter;
}

struct Piece
{
    QRectF points; // on the page image as shown, top-left origin
    QSizeF size;   // what of it lies on the page
    QString word;
};

// The four quarters of every page as the editor would measure them: on the
// page image poppler renders at 150 dpi, in pixels, then times 72 / 150.
QVector<Piece> quarterPieces(const QString &pdfPath, const QVector<PageSpec> &pages)
{
    QVector<Piece> pieces;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdfPath);
    if (!document || document->numPages() != pages.size())
        return pieces;
    for (int i = 0; i < pages.size(); ++i) {
        const QSize image = document->page(i)->renderToImage(150, 150).size();
        const int left = image.width() / 2, top = image.height() / 2;
        const QRect quarters[] = {{0, 0, left, top},
                                  {left, 0, image.width() - left, top},
                                  {0, top, left, image.height() - top},
                                  {left, top, image.width() - left, image.height() - top}};
        // The image is rounded up to whole pixels, so the outer quarters may
        // reach a fraction of a point beyond the page; the cut clips them.
        const QRectF shownPage(QPointF(0, 0), document->page(i)->pageSizeF());
        for (int q = 0; q < 4; ++q) {
            const QRectF &r = quarters[q];
            const double scale = 72.0 / 150.0;
            const QRectF points(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
            pieces.append({points, points.intersected(shownPage).size(),
                           pages.at(i).words.at(drawnQuarter(q, pages.at(i).rotate))});
        }
    }
    return pieces;
}

bool writeBoxFile(const QString &path, const QVector<int> &pageOfPiece, const QVector<Piece> &pieces)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < pieces.size(); ++i) {
        const QRectF &r = pieces.at(i).points;
        out << pageOfPiece.at(i) << ' ' << boxNumber(r.x()) << ' ' << boxNumber(r.y()) << ' ' << boxNumber(r.width())
            << ' ' << boxNumber(r.height()) << " \n";
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every indirect object a reader can get to from the trailer.
QVector<QPDFObjectHandle> reachableObjects(QPDF &pdf)
{
    QVector<QPDFObjectHandle> found;
    std::set<QPDFObjGen> seen;
    QVector<QPDFObjectHandle> pending{pdf.getTrailer()};
    while (!pending.isEmpty()) {
        QPDFObjectHandle object = pending.takeLast();
        if (object.isIndirect()) {
            if (!seen.insert(object.getObjGen()).second)
                continue;
            found.append(object);
        }
        if (object.isStream())
            object = object.getDict();
        if (object.isDictionary()) {
            for (const auto &entry : object.getDictAsMap())
                pending.append(entry.second);
        } else if (object.isArray()) {
            for (const QPDFObjectHandle &item : object.getArrayAsVector())
                pending.append(item);
        }
    }
    return found;
}

// The numbers of the streams a page draws, "N G" each.
QStringList contentStreamsOf(QPDFObjectHandle page)
{
    QPDFObjectHandle contents = page.getKey("/Contents");
    QStringList streams;
    for (QPDFObjectHandle stream : contents.isArray() ? contents.getArrayAsVector() : std::vector{contents})
        streams.append(QString::fromStdString(stream.getObjGen().unparse(' ')));
    return streams;
}

PageSpec page(int index, QSizeF size, int rotate, bool offset = false, bool inherited = false)
{
    return {size, rotate, offset, inherited, wordsOfPage(index)};
}

} // namespace

class CropGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void quartersComeOutWithTheirSizeAndWord_data();
    void quartersComeOutWithTheirSizeAndWord();
    void piecesAreClippedToThePage();
    void piecesShareContentAndDropPageReferences_data();
    void piecesShareContentAndDropPageReferences();
    void pagesLeftOutLeaveTheRestWhole_data();
    void pagesLeftOutLeaveTheRestWhole();
};

void CropGeometryTest::quartersComeOutWithTheirSizeAndWord_data()
{
    QTest::addColumn<QVector<PageSpec>>("pages");
    QTest::addColumn<FileLayout>("layout");
    const QSizeF letter(612, 792);
    QVector<QPair<QByteArray, QVector<PageSpec>>> documents;
    for (const int rotate : {0, 90, 180, 270}) {
        documents.append({QByteArray("rotate ") + QByteArray::number(rotate), {page(0, letter, rotate)}});
        documents.append(
            {QByteArray("rotate ") + QByteArray::number(rotate) + ", boxes offset", {page(0, letter, rotate, true)}});
    }
    documents.append(
        {"rotate 90, boxes offset and inherited from the page tree", {page(0, QSizeF(400, 300), 90, true, true)}});
    documents.append({"mixed sizes and rotations",
                      {page(0, letter, 0), page(1, QSizeF(300, 200), 90, true), page(2, QSizeF(420, 595), 180, true),
                       page(3, QSizeF(500, 310), 270)}});
    // Appended to (a table, a stream) and rewritten whole: both ways of
    // writing the cut must place every piece the same.
    for (const FileLayout layout : {FileLayout::ClassicTable, FileLayout::XrefStream, FileLayout::NeedsRepair}) {
        for (const auto &[name, pages] : documents)
            QTest::addRow("%s, %s", name.constData(), layoutName(layout)) << pages << layout;
    }
}

void CropGeometryTest::quartersComeOutWithTheirSizeAndWord()
{
    QFETCH(QVector<PageSpec>, pages);
    QFETCH(FileLayout, layout);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(makeQuarterPdf(in, pages, QString(), layout), QString());
    const QVector<Piece> pieces = quarterPieces(in, pages);
    QCOMPARE(pieces.size(), 4 * pages.size());
    QVector<int> pageOfPiece;
    for (int i = 0; i < pieces.size(); ++i)
        pageOfPiece.append(i / 4);
    QVERIFY(writeBoxFile(box, pageOfPiece, pieces));

    const ConverterRun run = runConverter({"-crop", box, in, out});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(readFile(out).startsWith(readFile(in)), isAppendedTo(layout));
    QCOMPARE(qpdfCheckProblems(out), QString());

    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result);
    QCOMPARE(result->numPages(), pieces.size());
    for (int i = 0; i < pieces.size(); ++i) {
        std::unique_ptr<Poppler::Page> piece = result->page(i);
        const QSizeF size = piece->pageSizeF();
        const QSizeF expected = pieces.at(i).size;
        QVERIFY2(qAbs(size.width() - expected.width()) < 0.01 && qAbs(size.height() - expected.height()) < 0.01,
                 qPrintable(QStringLiteral("piece %1: %2 x %3, expected %4 x %5")
                                .arg(i)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        QCOMPARE(wordsOn(*piece), pieces.at(i).word);
        // Each word is drawn in the middle of its quarter: a window that is off
        // by a few points still shows the whole word, but not in the middle.
        const std::vector<std::unique_ptr<Poppler::TextBox>> words = piece->textList();
        const QPointF offCentre = words.front()->boundingBox().center() - QRectF(QPointF(), size).center();
        QVERIFY2(qAbs(offCentre.x()) < 1 && qAbs(offCentre.y()) < 1,
                 qPrintable(QStringLiteral("piece %1: the word is %2, %3 points off the middle")
                                .arg(i)
                                .arg(offCentre.x())
                                .arg(offCentre.y())));
    }
}

void CropGeometryTest::piecesAreClippedToThePage()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(makeQuarterPdf(in, {page(0, QSizeF(612, 792), 90, true)}), QString());
    // Shown, the page is 792 wide and 612 high.
    QFile file(box);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0 396 306 1000 1000 \n" // the bottom-right quarter and far beyond
               "0 -50 -50 446 356 \n"); // the top-left quarter and beyond the top-left corner
    file.close();

    const ConverterRun run = runConverter({"-crop", box, in, out});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(run.standardError, QString());

    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result);
    QCOMPARE(result->numPages(), 2);
    const QString expectedWords[] = {wordsOfPage(0).at(drawnQuarter(3, 90)), wordsOfPage(0).at(drawnQuarter(0, 90))};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<Poppler::Page> piece = result->page(i);
        QVERIFY(qAbs(piece->pageSizeF().width() - 396) < 0.01 && qAbs(piece->pageSizeF().height() - 306) < 0.01);
        QCOMPARE(wordsOn(*piece), expectedWords[i]);
    }
}

void CropGeometryTest::piecesShareContentAndDropPageReferences_data()
{
    QTest::addColumn<FileLayout>("layout");
    for (const FileLayout layout : {FileLayout::ClassicTable, FileLayout::XrefStream, FileLayout::NeedsRepair,
                                    FileLayout::EmptyPassword, FileLayout::UnreadableEncryption})
        QTest::newRow(layoutName(layout)) << layout;
}

void CropGeometryTest::piecesShareContentAndDropPageReferences()
{
    QFETCH(FileLayout, layout);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(makeQuarterPdf(in, {page(0, QSizeF(612, 792), 0), page(1, QSizeF(612, 792), 0)}, "Two fruits"), QString());
    {
        // An outline entry and a link on page 1, both pointing at page 2,
        // which the cut leaves out.
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        QPDFObjectHandle target = QPDFObjectHandle::parse("[null /Fit]");
        target.setArrayItem(0, pages[1]);
        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines /Count 1 >>"));
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Title (Page two) >>"));
        item.replaceKey("/Parent", outlines);
        item.replaceKey("/Dest", target);
        outlines.replaceKey("/First", item);
        outlines.replaceKey("/Last", item);
        pdf.getRoot().replaceKey("/Outlines", outlines);
        QPDFObjectHandle link
            = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [0 0 300 300] >>"));
        link.replaceKey("/Dest", target);
        link.replaceKey("/P", pages[0]);
        pages[0].replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
        const QByteArray linkedName = QFile::encodeName(dir.filePath("linked.pdf"));
        QPDFWriter writer(pdf, linkedName.constData());
        writer.write();
    }
    QVERIFY(QFile::remove(in) && QFile::rename(dir.filePath("linked.pdf"), in));
    QCOMPARE(applyLayout(in, layout), QString());
    QFile file(box);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0 0 0 306 396 \n0 306 0 306 396 \n0 0 396 306 396 \n0 306 396 306 396 \n");
    file.close();

    const ConverterRun run = runConverter({"-crop", box, in, out});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    // Page 2 is left out, so the cut is written whole, whatever the layout:
    // appended to, the file would still hold page 2.
    QVERIFY(!readFile(out).startsWith(readFile(in)));
    QCOMPARE(qpdfCheckProblems(out), QString());

    QPDF result;
    result.processFile(QFile::encodeName(out).constData());
    QVERIFY(!result.anyWarnings());
    // The source's encryption is kept wherever a viewer can read it.
    QCOMPARE(result.isEncrypted(), layout == FileLayout::EmptyPassword);
    std::vector<QPDFObjectHandle> pieces = result.getAllPages();
    QCOMPARE(int(pieces.size()), 4);
    for (QPDFObjectHandle piece : pieces) {
        QVERIFY(piece.getKey("/Contents").isIndirect());
        QCOMPARE(piece.getKey("/Contents").getObjGen(), pieces[0].getKey("/Contents").getObjGen());
        QVERIFY(!piece.hasKey("/Annots"));
    }
    // Nothing a reader follows leads to a page but the pieces.
    int reachablePages = 0;
    for (QPDFObjectHandle object : reachableObjects(result)) {
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Page"))
            ++reachablePages;
    }
    QCOMPARE(reachablePages, 4);
    QVERIFY(!result.getRoot().hasKey("/Outlines"));

    std::unique_ptr<Poppler::Document> viewed = Poppler::Document::load(out);
    QVERIFY(viewed);
    QCOMPARE(viewed->numPages(), 4);
    QCOMPARE(viewed->info("Title"), QString("Two fruits"));
    QVERIFY(viewed->outline().isEmpty());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(wordsOn(*viewed->page(i)), wordsOfPage(0).at(i));
}

void CropGeometryTest::pagesLeftOutLeaveTheRestWhole_data()
{
    QTest::addColumn<QVector<int>>("kept");
    QTest::addColumn<FileLayout>("layout");
    const QVector<QPair<const char *, QVector<int>>> plans = {{"first page left out", {1, 2, 3}},
                                                              {"middle pages left out", {0, 3}},
                                                              {"last page left out", {0, 1, 2}},
                                                              {"one page kept", {2}}};
    // A file that takes an update is written anew from its objects as text,
    // any other by qpdf: both must keep the same of it.
    for (const FileLayout layout : {FileLayout::ClassicTable, FileLayout::XrefStream, FileLayout::NeedsRepair}) {
        for (const auto &[name, kept] : plans)
            QTest::addRow("%s, %s", name, layoutName(layout)) << kept << layout;
    }
}

void CropGeometryTest::pagesLeftOutLeaveTheRestWhole()
{
    QFETCH(QVector<int>, kept);
    QFETCH(FileLayout, layout);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    // Pages of their own sizes, turns and boxes: each piece must come from
    // its own page, not from the one that took that place in the source.
    const QVector<PageSpec> pages = {page(0, QSizeF(612, 792), 0), page(1, QSizeF(300, 200), 90, true),
                                     page(2, QSizeF(420, 595), 180, true), page(3, QSizeF(500, 310), 270)};
    QCOMPARE(makeQuarterPdf(in, pages, QStringLiteral("Fruits"), layout), QString());
    const QVector<Piece> quarters = quarterPieces(in, pages);
    QCOMPARE(quarters.size(), 4 * pages.size());
    QVector<Piece> pieces;
    QVector<int> pageOfPiece;
    for (const int index : kept) {
        for (int q = 0; q < 4; ++q) {
            pieces.append(quarters.at(4 * index + q));
            pageOfPiece.append(index);
        }
    }
    QVERIFY(writeBoxFile(box, pageOfPiece, pieces));

    const ConverterRun run = runConverter({"-crop", box, in, out});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(!readFile(out).startsWith(readFile(in)));
    QCOMPARE(qpdfCheckProblems(out), QString());

    QPDF source;
    source.processFile(QFile::encodeName(in).constData());
    QPDF result;
    result.processFile(QFile::encodeName(out).constData());
    int reachablePages = 0;
    for (QPDFObjectHandle object : reachableObjects(result)) {
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Page"))
            ++reachablePages;
    }
    QCOMPARE(reachablePages, pieces.size());
    // Written from the objects as text, the cut keeps the numbers of the
    // content it copies (qpdf's writer numbers anew): that writer is the one
    // checked here.
    if (isAppendedTo(layout)) {
        std::vector<QPDFObjectHandle> sourcePages = source.getAllPages();
        std::vector<QPDFObjectHandle> resultPages = result.getAllPages();
        for (int i = 0; i < pieces.size(); ++i) {
            QCOMPARE(contentStreamsOf(resultPages[size_t(i)]),
                     contentStreamsOf(sourcePages[size_t(pageOfPiece.at(i))]));
        }
    }

    std::unique_ptr<Poppler::Document> viewed = Poppler::Document::load(out);
    QVERIFY(viewed);
    QCOMPARE(viewed->numPages(), pieces.size());
    QCOMPARE(viewed->info("Title"), QString("Fruits"));
    for (int i = 0; i < pieces.size(); ++i) {
        std::unique_ptr<Poppler::Page> piece = viewed->page(i);
        QCOMPARE(wordsOn(*piece), pieces.at(i).word);
        const QSizeF size = piece->pageSizeF();
        QVERIFY2(qAbs(size.width() - pieces.at(i).size.width()) < 0.01
                     && qAbs(size.height() - pieces.at(i).size.height()) < 0.01,
                 qPrintable(QStringLiteral("piece %1: %2 x %3").arg(i).arg(size.width()).arg(size.height())));
    }
}

QTEST_MAIN(CropGeometryTest)
#include "tst_crop_geometry.moc"
