#include "cropfixtures.h"

#include "rendora/pdf/fileobjects.h"
#include "rendora/pdf/objectindex.h"

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>

#include <qpdf/QPDFWriter.hh>

#include <future>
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
    void aReaderOnAnotherThreadReadsTheSame_data();
    void aReaderOnAnotherThreadReadsTheSame();
    void theObjectIndexKeepsEveryObject_data();
    void theObjectIndexKeepsEveryObject();
};

namespace {

std::string textOf(FileObjects &objects, QPDFObjGen id)
{
    const std::optional<std::string_view> text = objects.text(id);
    return text ? std::string(*text) : std::string("(none)");
}

// pageCount small pages, their objects packed into object streams.
QString makeStreamedPdf(const QString &path, int pageCount)
{
    const QVector<PageSpec> pages(pageCount, {QSizeF(300, 400), 0, false, false, {"north", "east", "south", "west"}});
    return makeQuarterPdf(path, pages, QString(), FileLayout::XrefStream);
}

} // namespace

void FileObjectsTest::readingAheadReadsTheSame()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.pdf");
    QCOMPARE(makeStreamedPdf(path, 450), QString());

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

void FileObjectsTest::aReaderOnAnotherThreadReadsTheSame_data()
{
    QTest::addColumn<bool>("plainStreams");
    QTest::newRow("compressed object streams") << false;
    // qpdf's form for reading by eye: object streams not compressed, of a
    // length given by another object, which only qpdf reads here.
    QTest::newRow("object streams only qpdf reads") << true;
}

void FileObjectsTest::aReaderOnAnotherThreadReadsTheSame()
{
    QFETCH(bool, plainStreams);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.pdf");
    QCOMPARE(makeStreamedPdf(path, 200), QString());
    if (plainStreams) {
        QPDF source;
        source.processFile(QFile::encodeName(path).constData());
        const QByteArray plainName = QFile::encodeName(dir.filePath("plain.pdf"));
        QPDFWriter writer(source, plainName.constData());
        writer.setQDFMode(true);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        QVERIFY(QFile::remove(path) && QFile::rename(dir.filePath("plain.pdf"), path));
    }

    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    FileObjects expected(pdf, xref, path);
    FileObjects objects(pdf, xref, path);
    std::unique_ptr<ConcurrentObjects> other = objects.concurrentReader();
    QVERIFY(other);

    // Before this thread has read a thing, and then as the two meet.
    const auto readAll = [&xref](SourceObjects &reader, ConcurrentObjects *missing) {
        std::map<QPDFObjGen, std::string> texts;
        for (const auto &[id, entry] : xref) {
            if (missing)
                missing->clearMissed();
            const std::optional<std::string_view> text = reader.text(id);
            if (!missing || !missing->missed())
                texts[id] = text ? std::string(*text) : std::string("(none)");
        }
        return texts;
    };
    std::future<std::map<QPDFObjGen, std::string>> onOtherThread
        = std::async(std::launch::async, [&] { return readAll(*other, other.get()); });
    const std::map<QPDFObjGen, std::string> here = readAll(objects, nullptr);
    const std::map<QPDFObjGen, std::string> there = onOtherThread.get();
    const std::map<QPDFObjGen, std::string> afterwards = readAll(*other, other.get());

    // What the other thread reads is what this one reads; it misses
    // nothing compressed but what only qpdf reads, and that only until this
    // thread has read it.
    FileObjects untouched(pdf, xref, path);
    std::unique_ptr<ConcurrentObjects> first = untouched.concurrentReader();
    const std::map<QPDFObjGen, std::string> firstOfAll = readAll(*first, first.get());
    int compressed = 0;
    for (const auto &[id, entry] : xref) {
        const std::string text = textOf(expected, id);
        QCOMPARE(here.at(id), text);
        for (const std::map<QPDFObjGen, std::string> *read : {&there, &afterwards, &firstOfAll}) {
            if (read->count(id))
                QCOMPARE(read->at(id), text);
        }
        if (entry.getType() != 2)
            continue;
        ++compressed;
        QVERIFY(afterwards.count(id));
        QCOMPARE(bool(firstOfAll.count(id)), !plainStreams);
        if (!plainStreams)
            QVERIFY(there.count(id));
    }
    QVERIFY(compressed > 0);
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
