#include "cropfixtures.h"

#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/objectindex.h"

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>

#include <set>
#include <string>

// The source's objects read as text while a thread of their own inflates the
// object streams ahead: whichever of the two threads comes to a stream
// first, and when the other has it in hand, every object reads as it does
// without that thread.
class FileObjectsTest : public QObject
{
    Q_OBJECT

private slots:
    void readingAheadReadsTheSame();
    void theObjectIndexKeepsEveryObject_data();
    void theObjectIndexKeepsEveryObject();
};

namespace {

std::string textOf(FileObjects &objects, QPDFObjGen id)
{
    const std::optional<std::string_view> text = objects.text(id);
    return text ? std::string(*text) : std::string("(none)");
}

} // namespace

void FileObjectsTest::readingAheadReadsTheSame()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.pdf");
    QVector<PageSpec> pages;
    for (int i = 0; i < 450; ++i)
        pages.append({QSizeF(300, 400), 0, false, false, {"north", "east", "south", "west"}});
    QCOMPARE(makeQuarterPdf(path, pages, QString(), FileLayout::XrefStream), QString());

    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    std::set<int> streams;
    for (const auto &[id, entry] : xref) {
        if (entry.getType() == 2)
            streams.insert(entry.getObjStreamNumber());
    }
    QVERIFY2(streams.size() >= 4, "the fixture should spread its objects over several object streams");

    FileObjects onDemand(pdf, xref, path);
    FileObjects ahead(pdf, xref, path);
    ahead.inflateAhead();
    // From the last object back, so that this thread starts where the other
    // ends and the two meet on a stream.
    for (auto object = xref.rbegin(); object != xref.rend(); ++object)
        QCOMPARE(textOf(ahead, object->first), textOf(onDemand, object->first));
}

// The objects a damaged file's repaired table may list, each given its place
// in order: every one is found at its place.
void FileObjectsTest::theObjectIndexKeepsEveryObject_data()
{
    QTest::addColumn<QList<QPoint>>("ids"); // number and generation
    QTest::newRow("two generations of one number") << QList<QPoint>{{5, 0}, {5, 1}, {6, 0}};
    // The fuzzer's case: a generation of -1 took its slot for an empty one.
    QTest::newRow("a generation of -1 first") << QList<QPoint>{{3, -1}, {3, 0}, {4, 0}};
    QTest::newRow("a generation of -1 after") << QList<QPoint>{{3, 0}, {3, -1}};
    QTest::newRow("far beyond the others, then among them") << QList<QPoint>{{1, 0}, {900000, -1}, {2, 0}, {900000, 0}};
    QTest::newRow("a negative number") << QList<QPoint>{{-4, 0}, {4, 0}};
}

void FileObjectsTest::theObjectIndexKeepsEveryObject()
{
    QFETCH(QList<QPoint>, ids);
    ObjectIndex index;
    for (qsizetype i = 0; i < ids.size(); ++i)
        index.set(QPDFObjGen(ids[i].x(), ids[i].y()), int(i));
    for (qsizetype i = 0; i < ids.size(); ++i)
        QCOMPARE(index.get(QPDFObjGen(ids[i].x(), ids[i].y())), int(i));
    QCOMPARE(index.get(QPDFObjGen(7, 0)), -1);
}

QTEST_MAIN(FileObjectsTest)
#include "tst_fileobjects.moc"
