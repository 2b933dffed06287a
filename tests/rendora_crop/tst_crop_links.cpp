// A cut keeps what makes a paper usable: links work from the piece that shows
// them and lead to the piece that shows their target, bookmarks keep their
// tree and lead to the right piece, notes and form fields go with the piece
// they sit on, and a page the user threw away is gone from the file. Both
// ways of writing the cut (appended to the file, written anew) give the same.

#include "cropfixtures.h"
#include "linkfixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <vector>

// Checks that cutting pages into pieces keeps links, notes, form fields, bookmarks, page labels
// and the opening action pointing at the right pieces, and that a page left out leaves no object
// behind. Each test builds an input with the fixture helpers, often edits it with qpdf and writes
// it back over the input, writes a box file, and runs the converter through cut(). It then reads
// the output with Cut (qpdf) and often with Poppler as a viewer would. Cut reads the page list
// once when it is built. indexOf maps a page object back to its output index, and targetOf and
// bookmarksOf rely on it.
Q_DECLARE_METATYPE(FileLayout)

// How the long document's objects are stored.
enum class Storage { EachOnItsOwn, CompressedStreams, PlainStreams };
Q_DECLARE_METATYPE(Storage)

namespace {

// An unreadable file gives an empty array rather than an error.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// toLatin1 gives one byte per character, so the byte count written can be compared with the
// QString's size. A character outside Latin-1 is written as '?'.
bool writeFile(const QString &path, const QString &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content.toLatin1()) == content.size();
}

// The cut of the fixture, read back with qpdf.
class Cut
{
public:
    // qpdf throws if it cannot read the file. The page list is taken here once, so later edits to
    // m_pdf do not change m_pages.
    explicit Cut(const QString &path)
    {
        m_pdf.processFile(QFile::encodeName(path).constData());
        m_pages = m_pdf.getAllPages();
    }

    QPDF &pdf()
    {
        return m_pdf;
    }
    int pageCount() const
    {
        return int(m_pages.size());
    }
    QPDFObjectHandle page(int index) const
    {
        return m_pages[size_t(index)];
    }
    // Pages are matched by object and generation number, so a direct object, or a page that is not
    // in the cut (such as a destination naming a page left out), gives -1.
    int indexOf(QPDFObjectHandle page) const
    {
        for (size_t i = 0; i < m_pages.size(); ++i) {
            if (page.isIndirect() && m_pages[i].getObjGen() == page.getObjGen())
                return int(i);
        }
        return -1;
    }

    // A page with no /Annots, or with a non-array /Annots, gives an empty vector. That is how the
    // bare last piece compares equal to {}.
    std::vector<QPDFObjectHandle> annotations(int index) const
    {
        QPDFObjectHandle annots = page(index).getKey("/Annots");
        return annots.isArray() ? annots.getArrayAsVector() : std::vector<QPDFObjectHandle>();
    }

    // "Link", "Highlight", ... of the page's annotations, in order.
    QStringList subtypes(int index) const
    {
        QStringList names;
        // getName returns "/Link" with its slash, and mid(1) drops the slash so rows compare
        // against plain "Link".
        for (QPDFObjectHandle annotation : annotations(index))
            names.append(QString::fromStdString(annotation.getKey("/Subtype").getName()).mid(1));
        return names;
    }

    // The explicit destination a link leads to, named ones looked up.
    QPDFObjectHandle destinationOf(QPDFObjectHandle annotation)
    {
        // /Dest is tried first, then the /D of an /A action. A string is looked up in the
        // catalog's /Names /Dests tree, and a dictionary found there (<< /D [...] >>) yields its
        // /D array.
        QPDFObjectHandle destination = annotation.getKey("/Dest");
        if (destination.isNull() && annotation.getKey("/A").isDictionary())
            destination = annotation.getKey("/A").getKey("/D");
        if (destination.isString()) {
            QPDFNameTreeObjectHelper tree(m_pdf.getRoot().getKey("/Names").getKey("/Dests"), m_pdf);
            QPDFObjectHandle found;
            destination = tree.findObject(destination.getUTF8Value(), found) ? found : QPDFObjectHandle::newNull();
        }
        return destination.isDictionary() ? destination.getKey("/D") : destination;
    }

    int targetOf(QPDFObjectHandle annotation)
    {
        QPDFObjectHandle destination = destinationOf(annotation);
        // Item 0 of an explicit destination array is the page; any other kind of destination gives
        // -1.
        return destination.isArray() ? indexOf(destination.getArrayItem(0)) : -1;
    }

    QStringList fieldNames()
    {
        QStringList names;
        // Only the top-level /Fields entries are read, not their kids. That is why the shared
        // field tree reports "level" rather than "name".
        QPDFObjectHandle fields = m_pdf.getRoot().getKey("/AcroForm").getKey("/Fields");
        for (QPDFObjectHandle field : fields.isArray() ? fields.getArrayAsVector() : std::vector<QPDFObjectHandle>())
            names.append(QString::fromStdString(field.getKey("/T").getUTF8Value()));
        return names;
    }

    bool hasNamedDestination(const std::string &name)
    {
        QPDFObjectHandle tree = m_pdf.getRoot().getKey("/Names").getKey("/Dests");
        // A cut with no /Dests tree answers false without building a helper over a null.
        return tree.isDictionary() && QPDFNameTreeObjectHelper(tree, m_pdf).hasName(name);
    }

private:
    QPDF m_pdf;
    std::vector<QPDFObjectHandle> m_pages;
};

QRectF rectangleOf(QPDFObjectHandle annotation)
{
    // QRectF is built from the lower-left and upper-right corners, so top() is lly and bottom() is
    // ury. A link wholly above the middle has top() >= middle.
    const QPDFObjectHandle::Rectangle r = annotation.getKey("/Rect").getArrayAsRectangle();
    return QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury));
}

// Title, the output page it leads to, and its entries.
struct Bookmark
{
    QString title;
    int page = -1;
    QVector<Bookmark> kids;
    // The comparison recurses through kids, since QVector's == calls this operator on each
    // element.
    bool operator==(const Bookmark &other) const
    {
        return title == other.title && page == other.page && kids == other.kids;
    }
};

// getDestPage follows a bookmark's /Dest or action to its page. A page missing from the cut
// becomes -1.
QVector<Bookmark> bookmarksOf(Cut &cut, const std::vector<QPDFOutlineObjectHelper> &outlines)
{
    QVector<Bookmark> bookmarks;
    for (QPDFOutlineObjectHelper outline : outlines)
        bookmarks.append({QString::fromStdString(outline.getTitle()), cut.indexOf(outline.getDestPage()),
                          bookmarksOf(cut, outline.getKids())});
    return bookmarks;
}

// Used only for failure messages, e.g. "One -> 0 {One lower -> 1 {}}".
QString describe(const QVector<Bookmark> &bookmarks)
{
    QStringList parts;
    for (const Bookmark &bookmark : bookmarks)
        parts.append(
            QStringLiteral("%1 -> %2 {%3}").arg(bookmark.title).arg(bookmark.page).arg(describe(bookmark.kids)));
    return parts.join(QStringLiteral(", "));
}

// The box file lists one piece per line: page index, x, y from the top as shown, width and height.
// If the file cannot be written, a default ConverterRun is returned and the converter does not
// run.
ConverterRun cut(const QString &in, const QString &box, const QString &out, const QString &boxes)
{
    if (!writeFile(box, boxes))
        return {};
    return runConverter({"-crop", box, in, out});
}

std::string streamData(QPDFObjectHandle stream)
{
    // qpdf_dl_generalized decodes general filters such as Flate, so contents compare equal
    // whichever compression each writer chose.
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
}

// Each page's label as a viewer shows it.
QStringList labelsOf(Poppler::Document &document)
{
    QStringList labels;
    for (int i = 0; i < document.numPages(); ++i)
        labels.append(document.page(i)->label());
    return labels;
}

// Appended to (a table, a stream) and written anew: both writers.
void addLayoutRows()
{
    QTest::addColumn<FileLayout>("layout");
    // Two layouts are appended to in place; NeedsRepair is written anew, so both writers are
    // covered.
    for (const FileLayout layout : {FileLayout::ClassicTable, FileLayout::XrefStream, FileLayout::NeedsRepair})
        QTest::newRow(layoutName(layout)) << layout;
}

} // namespace

class CropLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPieceKeepsItsLinksNotesAndBookmarks_data();
    void everyPieceKeepsItsLinksNotesAndBookmarks();
    void aDeletedPageLeavesNothingBehind_data();
    void aDeletedPageLeavesNothingBehind();
    void piecesAreLabelledAfterTheirPages_data();
    void piecesAreLabelledAfterTheirPages();
    void manyLinksAcrossTheCutAreAllClipped();
    void aLinkToAPageLeftOutLeadsToTheTopOfTheNextPiece();
    void aFieldTreeSharingItsNodesIsCutAtOnce();
    void everyPageOfALongDocumentKeepsItsLinksOnce_data();
    void everyPageOfALongDocumentKeepsItsLinksOnce();
};

void CropLinksTest::everyPieceKeepsItsLinksNotesAndBookmarks_data()
{
    addLayoutRows();
}

void CropLinksTest::everyPieceKeepsItsLinksNotesAndBookmarks()
{
    QFETCH(FileLayout, layout);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    // The fixture builder returns an empty string on success and a message otherwise.
    QCOMPARE(linkfixture::make(in, layout), QString());
    // Each page cut into its top and bottom half: pages 0 to 5 of the cut.
    const ConverterRun run
        = cut(in, box, out, linkfixture::halvesOf(0) + linkfixture::halvesOf(1) + linkfixture::halvesOf(2));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    // Only the appended layouts keep the input's bytes as a prefix of the output.
    QCOMPARE(readFile(out).startsWith(readFile(in)), isAppendedTo(layout));
    QCOMPARE(qpdfCheckProblems(out), QString());

    Cut result(out);
    QCOMPARE(result.pageCount(), 6);
    // Pieces run top then bottom for each page. The link across page 2's middle appears on pieces
    // 2 and 3, page 2's notes and field go to piece 3, the "name" field to piece 4, and piece 5
    // has none.
    const QStringList expected[]
        = {{"Link"}, {"Link"}, {"Link"}, {"Link", "Highlight", "Popup", "Widget"}, {"Widget"}, {}};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(result.subtypes(i), expected[i]);

    QPDFObjectHandle web = result.annotations(0)[0];
    QCOMPARE(web.getKey("/A").getKey("/URI").getUTF8Value(), std::string(linkfixture::kWebAddress));

    // The link to the lower half of page 3 leads to page 6, to the same point.
    QPDFObjectHandle toPageThree = result.annotations(1)[0];
    // A link on piece 1 leads to index 5, the lower half of page 3. The /XYZ point is expected
    // unchanged.
    QCOMPARE(result.targetOf(toPageThree), 5);
    QPDFObjectHandle point = result.destinationOf(toPageThree);
    QCOMPARE(point.getArrayItem(1).getName(), std::string("/XYZ"));
    QCOMPARE(point.getArrayItem(2).getNumericValue(), linkfixture::kTargetX);
    QCOMPARE(point.getArrayItem(3).getNumericValue(), linkfixture::kTargetY);

    // The link across the middle of page 2 works from both halves, each
    // clipped to its half, and its named destination leads to page 5.
    QPDFObjectHandle upper = result.annotations(2)[0];
    QPDFObjectHandle lower = result.annotations(3)[0];
    // The one source link is split at the middle: the upper piece keeps kMiddle up to kAcrossTop,
    // the lower keeps kAcrossBottom up to kMiddle.
    QCOMPARE(rectangleOf(upper), QRectF(QPointF(linkfixture::kAcrossLeft, linkfixture::kMiddle),
                                        QPointF(linkfixture::kAcrossRight, linkfixture::kAcrossTop)));
    QCOMPARE(rectangleOf(lower), QRectF(QPointF(linkfixture::kAcrossLeft, linkfixture::kAcrossBottom),
                                        QPointF(linkfixture::kAcrossRight, linkfixture::kMiddle)));
    // Both halves resolve the named destination to index 4, the top half of page 3. Only names
    // still used stay in the tree.
    QCOMPARE(result.targetOf(upper), 4);
    QCOMPARE(result.targetOf(lower), 4);
    QVERIFY(result.hasNamedDestination("chapter.three"));
    QVERIFY(!result.hasNamedDestination("unused.name"));

    // The highlight's pop-up lies in the top half but goes with its note.
    QPDFObjectHandle highlight = result.annotations(3)[1];
    QPDFObjectHandle popup = result.annotations(3)[2];
    // After the cut, the highlight's /Popup and the pop-up's /Parent must still point at each
    // other.
    QCOMPARE(highlight.getKey("/Popup").getObjGen(), popup.getObjGen());
    QCOMPARE(popup.getKey("/Parent").getObjGen(), highlight.getObjGen());
    for (QPDFObjectHandle annotation : {highlight, popup, result.annotations(3)[3]})
        QCOMPARE(result.indexOf(annotation.getKey("/P")), 3);

    QPDFObjectHandle name = result.annotations(4)[0];
    QCOMPARE(name.getKey("/V").getUTF8Value(), std::string("Ada"));
    QCOMPARE(result.indexOf(name.getKey("/P")), 4);
    QCOMPARE(result.fieldNames(), QStringList({"city", "name"}));

    QPDFOutlineDocumentHelper outline(result.pdf());
    const QVector<Bookmark> bookmarks = bookmarksOf(result, outline.getTopLevelOutlines());
    const QVector<Bookmark> expectedBookmarks
        = {{"One", 0, {{"One lower", 1, {}}}}, {"2) Two", 2, {}}, {"Three", 4, {{"Three lower", 5, {}}}}};
    QVERIFY2(bookmarks == expectedBookmarks, qPrintable(describe(bookmarks)));
    // A negative /Count marks a closed bookmark, so "One" is open with one child and "Three"
    // closed with one.
    QCOMPARE(outline.getTopLevelOutlines()[0].getCount(), 1);
    QCOMPARE(outline.getTopLevelOutlines()[2].getCount(), -1);

    QPDFObjectHandle root = result.pdf().getRoot();
    // The opening action's page must resolve to piece 5, the lower half of page 3.
    QCOMPARE(result.indexOf(root.getKey("/OpenAction").getKey("/D").getArrayItem(0)), 5);
    QVERIFY(root.getKey("/PageMode").isNameAndEquals("/UseOutlines"));
    QCOMPARE(streamData(root.getKey("/Metadata")), std::string(linkfixture::kXmp));

    // What a viewer makes of it.
    std::unique_ptr<Poppler::Document> viewed = Poppler::Document::load(out);
    QVERIFY(viewed);
    QCOMPARE(viewed->info("Title"), QString("Cut paper"));
    // Each piece takes its page's label plus "a" or "b"; the source pages are labelled i, 1, 2.
    QCOMPARE(labelsOf(*viewed), QStringList({"ia", "ib", "1a", "1b", "2a", "2b"}));
    const std::vector<std::unique_ptr<Poppler::Link>> links = viewed->page(1)->links();
    QCOMPARE(links.size(), size_t(1));
    QCOMPARE(links[0]->linkType(), Poppler::Link::Goto);
    // Poppler numbers pages from 1, so 6 is index 5, as targetOf found above.
    QCOMPARE(static_cast<Poppler::LinkGoto *>(links[0].get())->destination().pageNumber(), 6);
    const std::vector<std::unique_ptr<Poppler::FormField>> fields = viewed->page(4)->formFields();
    QCOMPARE(fields.size(), size_t(1));
    QCOMPARE(static_cast<Poppler::FormFieldText *>(fields[0].get())->text(), QString("Ada"));
}

void CropLinksTest::aDeletedPageLeavesNothingBehind_data()
{
    addLayoutRows(); // page 2 left out: every layout is written anew
}

void CropLinksTest::aDeletedPageLeavesNothingBehind()
{
    QFETCH(FileLayout, layout);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(linkfixture::make(in, layout), QString());
    std::string deletedContent;
    {
        QPDF source;
        source.setSuppressWarnings(true);
        source.processFile(QFile::encodeName(in).constData());
        QPDFObjectHandle pageTwo = source.getAllPages()[1];
        deletedContent = streamData(pageTwo.getKey("/Contents"));
    }
    // Only pages 1 and 3 are cut, giving four pieces.
    const ConverterRun run = cut(in, box, out, linkfixture::halvesOf(0) + linkfixture::halvesOf(2));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(qpdfCheckProblems(out), QString());

    Cut result(out);
    QCOMPARE(result.pageCount(), 4);
    // Not even as an object nothing refers to.
    for (QPDFObjectHandle object : result.pdf().getAllObjects())
        QVERIFY(!object.isStream() || streamData(object) != deletedContent);

    const QStringList expected[] = {{"Link"}, {"Link"}, {"Widget"}, {}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(result.subtypes(i), expected[i]);
    // The link on piece 1 still reaches the lower half of page 3, now index 3.
    QCOMPARE(result.targetOf(result.annotations(1)[0]), 3);
    // Page 2's field went with its page; the form keeps the other.
    QCOMPARE(result.fieldNames(), QStringList({"name"}));

    // "2) Two" led to page 2: it now leads to the next piece kept after it.
    QPDFOutlineDocumentHelper outline(result.pdf());
    const QVector<Bookmark> bookmarks = bookmarksOf(result, outline.getTopLevelOutlines());
    // "Three" also goes to index 2, the first piece of page 3, now that page 2's pieces are gone.
    const QVector<Bookmark> expectedBookmarks
        = {{"One", 0, {{"One lower", 1, {}}}}, {"2) Two", 2, {}}, {"Three", 2, {{"Three lower", 3, {}}}}};
    QVERIFY2(bookmarks == expectedBookmarks, qPrintable(describe(bookmarks)));

    std::unique_ptr<Poppler::Document> viewed = Poppler::Document::load(out);
    QVERIFY(viewed);
    QCOMPARE(viewed->numPages(), 4);
}

void CropLinksTest::piecesAreLabelledAfterTheirPages_data()
{
    QTest::addColumn<QString>("pageLabels");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("openingPiece"); // -1: the cut opens where a reader likes

    // %1 is the page index. "whole" keeps the full letter page as one piece; "top" keeps only its
    // upper half.
    const QString whole = QStringLiteral("%1 0 0 612 792 \n");
    const QString top = QStringLiteral("%1 0 0 612 396 \n");
    // Page 0 is lowercase roman and pages from 1 on are decimal.
    const QString romanThenArabic = QStringLiteral("<< /Nums [0 << /S /r >> 1 << /S /D >>] >>");
    // A page kept as one piece gets no letter ("i", "1"), and only halves get "a" and "b". The
    // opening action lands in page 3's lower half, which is piece 3 here.
    QTest::newRow("a page kept whole or as one piece keeps its label")
        << romanThenArabic << whole.arg(0) + top.arg(1) + linkfixture::halvesOf(2)
        << QStringList({"i", "1", "2a", "2b"}) << 3;
    // Page 3 is not in the cut, so the opening action has nowhere to lead and is dropped.
    QTest::newRow("the opening page left out: no opening action")
        << romanThenArabic << linkfixture::halvesOf(0) + whole.arg(1) << QStringList({"ia", "ib", "1"}) << -1;
    // /S /A is uppercase letters from /St 26, "Z", so page 1 becomes "AA", all after the prefix
    // "App-".
    QTest::newRow("prefix, letters and a start")
        << QStringLiteral("<< /Nums [0 << /S /A /P (App-) /St 26 >>] >>") << linkfixture::halvesOf(0) + whole.arg(1)
        << QStringList({"App-Za", "App-Zb", "App-AA"}) << -1;
    // Uppercase roman from 14 gives XIV, then XV for page 1's halves. Page 2's range has a prefix
    // and no style, so its label is just "Cover".
    QTest::newRow("roman past ten, and a page with no number")
        << QStringLiteral("<< /Nums [0 << /S /R /St 14 >> 2 << /P (Cover) >>] >>")
        << whole.arg(0) + linkfixture::halvesOf(1) + whole.arg(2) << QStringList({"XIV", "XVa", "XVb", "Cover"}) << 3;
    // Without /PageLabels, Poppler shows plain numbers from 1.
    QTest::newRow("no labels in the source, none in the cut")
        << QString() << linkfixture::halvesOf(0) << QStringList({"1", "2"}) << -1;
}

void CropLinksTest::piecesAreLabelledAfterTheirPages()
{
    QFETCH(QString, pageLabels);
    QFETCH(QString, boxes);
    QFETCH(QStringList, expected);
    QFETCH(int, openingPiece);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(linkfixture::make(in, FileLayout::ClassicTable), QString());
    {
        // The labels are replaced or removed with qpdf and written to a second file, because the
        // input is still open here.
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        if (pageLabels.isEmpty())
            pdf.getRoot().removeKey("/PageLabels");
        else
            pdf.getRoot().replaceKey("/PageLabels", QPDFObjectHandle::parse(pageLabels.toStdString()));
        const QByteArray labelledName = QFile::encodeName(dir.filePath("labelled.pdf"));
        QPDFWriter writer(pdf, labelledName.constData());
        writer.write();
    }
    // QFile::rename does not overwrite an existing file, so the input is removed first.
    QVERIFY(QFile::remove(in) && QFile::rename(dir.filePath("labelled.pdf"), in));

    const ConverterRun run = cut(in, box, out, boxes);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(qpdfCheckProblems(out), QString());
    std::unique_ptr<Poppler::Document> viewed = Poppler::Document::load(out);
    QVERIFY(viewed);
    QCOMPARE(labelsOf(*viewed), expected);
    Cut result(out);
    // With no opening piece expected, the catalog must have no /OpenAction at all.
    QPDFObjectHandle opening = result.pdf().getRoot().getKey("/OpenAction");
    if (openingPiece < 0)
        QVERIFY(opening.isNull());
    else
        QCOMPARE(result.indexOf(opening.getKey("/D").getArrayItem(0)), openingPiece);
}

void CropLinksTest::manyLinksAcrossTheCutAreAllClipped()
{
    // Hundreds of web links whose actions are objects of their own: the
    // links spread over several object streams, which they share with their
    // actions. The cut must clip every link, wherever it is stored and
    // whatever is read from the same stream after it.
    constexpr int kLinks = 400;
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    // Two upright letter pages, each with four words.
    const QVector<PageSpec> pages(2, PageSpec{QSizeF(612, 792), 0, false, false, {"ash", "beech", "cedar", "deal"}});
    QCOMPARE(makeQuarterPdf(in, pages), QString());
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFObjectHandle> all = pdf.getAllPages();
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        for (int i = 0; i < kLinks; ++i) {
            // Each link is 4 wide and 12 high, from y 388..391 up to 400..403. Every one crosses y
            // 396, half of 792. E.g. i = 250 gives x 260 and y 390..402.
            const double x = 10 + i % 100 * 5, y = 388 + i / 100;
            // The actions are indirect objects of their own, so the writer can store them in
            // object streams beside their links.
            QPDFObjectHandle action = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                QStringLiteral("<< /S /URI /URI (https://example.org/%1) >>").arg(i).toStdString()));
            QPDFObjectHandle link = pdf.makeIndirectObject(
                QPDFObjectHandle::parse(QStringLiteral("<< /Type /Annot /Subtype /Link /Rect [%1 %2 %3 %4] >>")
                                            .arg(x)
                                            .arg(y)
                                            .arg(x + 4)
                                            .arg(y + 12)
                                            .toStdString()));
            link.replaceKey("/A", action);
            annots.appendItem(link);
        }
        // All 400 links sit on the second page; the first page is left out of the cut.
        all[1].replaceKey("/Annots", annots);
        const QByteArray linkedName = QFile::encodeName(dir.filePath("linked.pdf"));
        QPDFWriter writer(pdf, linkedName.constData());
        writer.write();
    }
    QVERIFY(QFile::remove(in) && QFile::rename(dir.filePath("linked.pdf"), in));
    // The file is rewritten with a cross-reference stream, the layout in which the links and
    // actions share object streams.
    QCOMPARE(applyLayout(in, FileLayout::XrefStream), QString());
    // Page 1 left out: the cut is written anew.
    const ConverterRun run = cut(in, box, out, linkfixture::halvesOf(1));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));

    Cut result(out);
    QCOMPARE(result.pageCount(), 2);
    for (int half = 0; half < 2; ++half) {
        const std::vector<QPDFObjectHandle> links = result.annotations(half);
        QCOMPARE(int(links.size()), kLinks);
        for (QPDFObjectHandle link : links) {
            const QRectF rect = rectangleOf(link);
            // Upper piece: each link must start at or above the middle (lly). Lower piece: each
            // must end at or below it (ury).
            QVERIFY2(half == 0 ? rect.top() >= linkfixture::kMiddle : rect.bottom() <= linkfixture::kMiddle,
                     qPrintable(QStringLiteral("a link on piece %1 reaches from %2 to %3")
                                    .arg(half + 1)
                                    .arg(rect.top())
                                    .arg(rect.bottom())));
            // A clipped link must keep its URI action.
            QVERIFY(link.getKey("/A").getKey("/URI").isString());
        }
    }
}

void CropLinksTest::aLinkToAPageLeftOutLeadsToTheTopOfTheNextPiece()
{
    // Page 2 is left out; the next page kept is turned a quarter, so its
    // top-left corner as shown is a different corner of its user space.
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    const QStringList words = {"oak", "pine", "yew", "elm"};
    // The third page has rotation 90.
    QCOMPARE(makeQuarterPdf(in, {{QSizeF(612, 792), 0, false, false, words},
                                 {QSizeF(612, 792), 0, false, false, words},
                                 {QSizeF(612, 792), 90, false, false, words}}),
             QString());
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFObjectHandle> all = pdf.getAllPages();
        // Parsing with &pdf lets the unparsed "n 0 R" of page 2 resolve to that page object.
        QPDFObjectHandle link = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            &pdf, "<< /Type /Annot /Subtype /Link /Rect [72 72 300 100] /Dest [" + all[1].unparse() + " /Fit] >>"));
        all[0].replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
        const QByteArray linkedName = QFile::encodeName(dir.filePath("linked.pdf"));
        QPDFWriter writer(pdf, linkedName.constData());
        writer.write();
    }
    QVERIFY(QFile::remove(in) && QFile::rename(dir.filePath("linked.pdf"), in));
    // Shown, page 3 is 792 wide and 612 high: its top and bottom halves.
    const ConverterRun run = cut(in, box, out, "0 0 0 612 792 \n2 0 0 792 306 \n2 0 306 792 306 \n");
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));

    std::unique_ptr<Poppler::Document> viewed = Poppler::Document::load(out);
    QVERIFY(viewed);
    const std::vector<std::unique_ptr<Poppler::Link>> links = viewed->page(0)->links();
    QCOMPARE(links.size(), size_t(1));
    QCOMPARE(links[0]->linkType(), Poppler::Link::Goto);
    const Poppler::LinkDestination destination = static_cast<Poppler::LinkGoto *>(links[0].get())->destination();
    // Page 2 in Poppler's 1-based count is the upper half of page 3. The target must be that
    // piece's shown top-left corner, about 0, 0.
    QCOMPARE(destination.pageNumber(), 2);
    QVERIFY(destination.isChangeLeft() && destination.isChangeTop());
    QVERIFY2(
        qAbs(destination.left()) < 0.01 && qAbs(destination.top()) < 0.01,
        qPrintable(QStringLiteral("it leads to %1, %2 of the page").arg(destination.left()).arg(destination.top())));
}

void CropLinksTest::aFieldTreeSharingItsNodesIsCutAtOnce()
{
    // Thirty levels of fields above the "name" field, each listing the level
    // below twice: a walk along every path would meet the field 2^30 times,
    // and the run would not end.
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(linkfixture::make(in, FileLayout::ClassicTable), QString());
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
        // Item 1 of /Fields is the "name" field, confirmed on the next line.
        QPDFObjectHandle node = form.getKey("/Fields").getArrayItem(1);
        QCOMPARE(node.getKey("/T").getUTF8Value(), std::string("name"));
        // Each level is a new indirect node whose /Kids lists the previous node twice, so 30
        // levels give 2^30 paths to "name".
        for (int level = 0; level < 30; ++level)
            node = pdf.makeIndirectObject(QPDFObjectHandle::parse(&pdf, "<< /T (level) /Kids [" + node.unparse() + " "
                                                                            + node.unparse() + "] >>"));
        // Only the top node is left in /Fields, so the "city" field is no longer part of the form.
        form.replaceKey("/Fields", QPDFObjectHandle::newArray({node}));
        const QByteArray sharedName = QFile::encodeName(dir.filePath("shared.pdf"));
        QPDFWriter writer(pdf, sharedName.constData());
        writer.write();
    }
    QVERIFY(QFile::remove(in) && QFile::rename(dir.filePath("shared.pdf"), in));

    // The field sits in the top half of page 3.
    const ConverterRun run = cut(in, box, out, linkfixture::halvesOf(2));
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    Cut result(out);
    // The one widget stays on the top piece, and /Fields keeps the shared top node.
    QCOMPARE(result.subtypes(0), QStringList({"Widget"}));
    QCOMPARE(result.subtypes(1), QStringList());
    QCOMPARE(result.fieldNames(), QStringList({"level"}));
}

void CropLinksTest::everyPageOfALongDocumentKeepsItsLinksOnce_data()
{
    QTest::addColumn<Storage>("storage");
    QTest::addColumn<int>("pageCount");
    QTest::newRow("objects each on their own") << Storage::EachOnItsOwn << 40;
    QTest::newRow("objects in compressed object streams") << Storage::CompressedStreams << 40;
    // Streams that only qpdf reads here. The links of the last pages are
    // stored a long way from the first pages' and from the pages
    // themselves, so the thread that starts from the last pages meets them
    // before this thread has read them, misses them, and leaves them to be
    // read again here.
    QTest::newRow("objects in object streams not compressed") << Storage::PlainStreams << 240;
}

void CropLinksTest::everyPageOfALongDocumentKeepsItsLinksOnce()
{
    // Many pages, each with a link in its bottom half to the bottom half of
    // the next page, and one in its top half to a named destination at the
    // top of another page; each page also lists the previous page's named
    // link, which stays on the piece of the page it was first listed on.
    // Enough pages for the links to be worked out in parts, side by side,
    // and put together in the pages' order.
    QFETCH(Storage, storage);
    QFETCH(int, pageCount);
    // Spreads each page's named link over other pages. With 40 pages, page 5 leads to 38 and page
    // 39 to 36.
    const auto namedTarget = [pageCount](int page) { return (page * 7 + 3) % pageCount; };
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QCOMPARE(
        makeQuarterPdf(in, QVector<PageSpec>(
                               pageCount, PageSpec{QSizeF(612, 792), 0, false, false, {"ash", "oak", "elm", "yew"}})),
        QString());
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        QPDFObjectHandle names = QPDFObjectHandle::newArray();
        std::vector<QPDFObjectHandle> namedLinks;
        for (int page = 0; page < pageCount; ++page) {
            // Names are padded to three digits so the flat /Names array is in the sorted order a
            // name tree needs.
            const std::string name = QStringLiteral("n%1").arg(page, 3, 10, QChar('0')).toStdString();
            names.appendItem(QPDFObjectHandle::newString(name));
            // Each name leads to y 700 of its page, in the top half.
            names.appendItem(QPDFObjectHandle::newArray(
                {pages[size_t(page)], QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newInteger(0),
                 QPDFObjectHandle::newInteger(700), QPDFObjectHandle::newNull()}));
            // Named links sit at y 700..712, in the top half, and go by name through a GoTo
            // action.
            namedLinks.push_back(pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Annot /Subtype /Link /Rect [72 700 144 712] /A << /S /GoTo /D ("
                + QStringLiteral("n%1").arg(namedTarget(page), 3, 10, QChar('0')).toStdString() + ") >> >>")));
        }
        for (int page = 0; page < pageCount; ++page) {
            QPDFObjectHandle next = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                &pdf, "<< /Type /Annot /Subtype /Link /Rect [72 100 144 112] /Dest ["
                          + pages[size_t((page + 1) % pageCount)].unparse() + " /XYZ 0 200 null] >>"));
            QPDFObjectHandle annots = QPDFObjectHandle::newArray({next, namedLinks[size_t(page)]});
            // The same link object is listed on two pages. It must stay only on the top piece of
            // the page that lists it first.
            if (page > 0)
                annots.appendItem(namedLinks[size_t(page - 1)]);
            pages[size_t(page)].replaceKey("/Annots", annots);
        }
        // /Dests is created empty, then given the flat /Names array built above.
        pdf.getRoot().replaceKey("/Names", QPDFObjectHandle::parse("<< /Dests << >> >>"));
        pdf.getRoot().getKey("/Names").getKey("/Dests").replaceKey("/Names", names);
        const QByteArray linkedName = QFile::encodeName(dir.filePath("linked.pdf"));
        QPDFWriter writer(pdf, linkedName.constData());
        // QDF mode leaves streams unfiltered, so the generated object streams are stored without
        // compression.
        if (storage == Storage::PlainStreams)
            writer.setQDFMode(true);
        if (storage != Storage::EachOnItsOwn)
            writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    }
    QVERIFY(QFile::remove(in) && QFile::rename(dir.filePath("linked.pdf"), in));
    const QByteArray stored = readFile(in);
    QStringList streamFilters;
    // Each /ObjStm dictionary is classed by whether it names /FlateDecode. This checks that the
    // writer produced the storage the row names.
    QRegularExpressionMatchIterator streams
        = QRegularExpression(QStringLiteral("<<[^<>]*/ObjStm[^<>]*>>")).globalMatch(QString::fromLatin1(stored));
    while (streams.hasNext()) {
        const QString dictionary = streams.next().captured();
        streamFilters.append(dictionary.contains(QStringLiteral("/FlateDecode")) ? "Flate" : "none");
    }
    streamFilters.removeDuplicates();
    const QStringList expectedFilters = storage == Storage::EachOnItsOwn        ? QStringList()
                                        : storage == Storage::CompressedStreams ? QStringList({"Flate"})
                                                                                : QStringList({"none"});
    QCOMPARE(streamFilters, expectedFilters);

    QString boxes;
    for (int page = 0; page < pageCount; ++page)
        boxes += linkfixture::halvesOf(page);
    const ConverterRun run = cut(in, box, out, boxes);
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    // Every page is kept, so the cut is appended to the stored file.
    QVERIFY(readFile(out).startsWith(stored)); // appended to, as every page is kept
    Cut result(out);
    QCOMPARE(result.pageCount(), 2 * pageCount);
    for (int page = 0; page < pageCount; ++page) {
        const std::vector<QPDFObjectHandle> top = result.annotations(2 * page);
        const std::vector<QPDFObjectHandle> bottom = result.annotations(2 * page + 1);
        // Each piece holds exactly one link. The repeated named link stays on its first page, so
        // none appears twice.
        QCOMPARE(int(top.size()), 1);
        QCOMPARE(int(bottom.size()), 1);
        // Named links lead to the top half of their target (2 * target) and next-page links to the
        // bottom half (2 * next + 1). With 40 pages, page 39 leads to index 1.
        QCOMPARE(result.targetOf(top[0]), 2 * namedTarget(page));
        QCOMPARE(result.targetOf(bottom[0]), 2 * ((page + 1) % pageCount) + 1);
    }
}

QTEST_MAIN(CropLinksTest)
#include "tst_crop_links.moc"
