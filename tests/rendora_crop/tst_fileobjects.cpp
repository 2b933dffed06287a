#include "cropfixtures.h"

#include "rendora/pdf/fileobjects.h"

#include <QFile>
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

QTEST_MAIN(FileObjectsTest)
#include "tst_fileobjects.moc"
