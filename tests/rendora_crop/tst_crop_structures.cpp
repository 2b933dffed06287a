// Unusual and damaged structures that the render run shows: the crop run cuts
// page N of the box file from the page shown as page N, and writes a file that
// poppler and qpdf open whenever they open its source.

#include "cropfixtures.h"
#include "handmadepdf.h"

#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include <qpdf/QPDF.hh>

#include <memory>

namespace {

// The pages qpdf finds in the file, or -1 when it cannot open it.
int qpdfPageCount(const QString &path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        return int(pdf.getAllPages().size());
    } catch (const std::exception &) {
        return -1;
    }
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class CropStructuresTest : public QObject
{
    Q_OBJECT

private slots:
    void everyShownPageIsCut_data();
    void everyShownPageIsCut();
};

void CropStructuresTest::everyShownPageIsCut_data()
{
    QTest::addColumn<QByteArray>("pdf");
    QTest::addColumn<QStringList>("words"); // per source page; empty: no word can be read there
    const QStringList three{"alpha", "beta", "gamma"};
    QTest::newRow("deep page tree") << handmadepdf::deepTree(three, 80) << three;
    QTest::newRow("direct page objects") << handmadepdf::directPages(three) << three;
    QTest::newRow("page tree that loops") << handmadepdf::loopingTree(three) << three;
    QTest::newRow("trailer without /Size") << handmadepdf::plain(three, handmadepdf::Trailer::WithoutSize) << three;
    QTest::newRow("no PDF header") << handmadepdf::plain(three).replace("%PDF-1.4", "%FDP-1.4") << three;
    QTest::newRow("broken page among readable ones")
        << handmadepdf::brokenPage(three, 2) << QStringList{"alpha", "", "gamma"};
}

void CropStructuresTest::everyShownPageIsCut()
{
    QFETCH(QByteArray, pdf);
    QFETCH(QStringList, words);
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), box = dir.filePath("box.txt"), out = dir.filePath("out.pdf");
    QVERIFY(handmadepdf::write(in, pdf));
    // Each page whole, then its top half, in reverse page order: a piece that
    // came from the wrong page would show the wrong word.
    QByteArray lines;
    for (int page = words.size() - 1; page >= 0; --page)
        lines += QByteArray::number(page) + " 0 0 612 792 \n" + QByteArray::number(page) + " 0 0 612 396 \n";
    QVERIFY(writeFile(box, lines));

    const ConverterRun run = runConverter({"-crop", box, in, out});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(qpdfPageCount(out), 2 * words.size());
    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result && !result->isLocked());
    QCOMPARE(result->numPages(), 2 * words.size());
    for (int i = 0; i < result->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = result->page(i);
        QVERIFY(page);
        QCOMPARE(wordsOn(*page), words.at(words.size() - 1 - i / 2));
        QCOMPARE(page->pageSizeF(), i % 2 == 0 ? QSizeF(612, 792) : QSizeF(612, 396));
    }
}

QTEST_MAIN(CropStructuresTest)
#include "tst_crop_structures.moc"
