/*
 * Opens PDFs built by handmadepdf through the window and the real converter, then checks the
 * warnings the prompts record, the page images left in the workspace, and the file that Cut and
 * Save writes, which is read back with Poppler. One document has an unreadable second page and the
 * other reports a page count one short of what cutting reads. Recorded prompts hold the title and
 * the text joined by a bar, so whole warnings are compared as strings.
 */
#include "handmadepdf.h"
#include "windowharness.h"

#include "core/workspace.h"
#include "editor/labeldraw.h"

#include <poppler-qt6.h>

#include <QImage>
#include <QListWidget>
#include <QTest>

#include <memory>

// Damaged PDFs opened through the real window and the real converter: what
// the user is told, what the pages show, and what Cut and Save then does.
class OpenDamagedTest : public QObject
{
    Q_OBJECT

private slots:
    void brokenPageShownBlankAndCutAroundIt();
    void documentThatCannotBeCutIsRefusedBeforeAnyWork();
};

namespace {

// The real converter runs while the event loop turns, so each QTRY wait for its outcome allows up
// to 30 seconds.
constexpr int cutTimeoutMs = 30000;

bool allWhite(const QImage &image)
{
    // Samples every seventh pixel in each direction, and any grey level below 250 counts as not
    // white; a 1275 × 1650 page gives 183 × 236 samples.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (qGray(image.pixel(x, y)) < 250)
                return false;
        }
    }
    return true;
}

QString wordsOn(Poppler::Page &page)
{
    // The page's text boxes are joined with single spaces, so a page without text gives an empty
    // string.
    QStringList words;
    for (const auto &box : page.textList())
        words.append(box->text());
    return words.join(QLatin1Char(' '));
}

} // namespace

void OpenDamagedTest::brokenPageShownBlankAndCutAroundIt()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("one broken page.pdf"));
    // The words become the pages' text, and 2 names the page that is broken, as the warning below
    // confirms.
    QVERIFY(handmadepdf::write(pdf, handmadepdf::brokenPage({"alpha", "beta", "gamma"}, 2)));

    f.open(pdf);
    // Told once, naming the page; the document is open all the same.
    QCOMPARE(f.prompts->warnings,
             QStringList{QStringLiteral("Quillon Tessera|Page 2 could not be read and is shown blank.")});
    Ui::VidudIdiz *ui = f.window->ui;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillon Tessera - ") + pdf);
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/3"));
    QCOMPARE(ui->listwidget_view->count(), 3);
    QVERIFY(ui->pushButton_save->isEnabled());
    // Page 2's image is written at the full page size yet is white, while page 3's image has marks
    // on it.
    const QImage blank(workspace::pageImagePath(2));
    QCOMPARE(blank.size(), QSize(1275, 1650));
    QVERIFY(allWhite(blank));
    QVERIFY(!allWhite(QImage(workspace::pageImagePath(3))));

    const QString out = f.filePath(QStringLiteral("cut.pdf"));
    f.prompts->fileAnswers.append(out);
    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    // Waits for two prompts in all, the opening warning plus the completion question; a second
    // warning would also make two, which the next line rules out.
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size() + f.prompts->warnings.size(), 2, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings.size(), 1);
    QVERIFY(f.prompts->questions.first().contains(QStringLiteral("The document has been cut.")));

    // Every page whole, the unreadable one as the blank page it was shown as.
    const std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result);
    QCOMPARE(result->numPages(), 3);
    // The empty entry is page 2, which comes out with no text at all.
    const QStringList expected{"alpha", "", "gamma"};
    for (int i = 0; i < 3; ++i) {
        const std::unique_ptr<Poppler::Page> page = result->page(i);
        QVERIFY(page);
        QCOMPARE(wordsOn(*page), expected[i]);
    }
}

void OpenDamagedTest::documentThatCannotBeCutIsRefusedBeforeAnyWork()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("short count.pdf"));
    QVERIFY(handmadepdf::write(pdf, handmadepdf::countShortByOne({"alpha", "beta", "gamma"})));

    f.open(pdf);
    // The same reason is expected both when the document opens and when Save is refused.
    const QString reason = QStringLiteral("it reads as 3 pages for cutting, not as the 2 shown");
    QCOMPARE(f.prompts->warnings,
             QStringList{QStringLiteral("Quillon Tessera|The document can be viewed but not cut: %1.").arg(reason)});
    Ui::VidudIdiz *ui = f.window->ui;
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/2"));

    const QString out = f.filePath(QStringLiteral("cut.pdf"));
    f.prompts->fileAnswers.append(out);
    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    // The refusal happens at once on the click, before any save dialog or background work.
    QCOMPARE(f.prompts->warnings.size(), 2);
    QCOMPARE(f.prompts->warnings.last(),
             QStringLiteral("Cut and Save|This document can be viewed but not cut: %1.").arg(reason));
    QVERIFY(f.prompts->saveDialogs.isEmpty());
    // The queued answer is still there, so no file prompt used it; it is cleared so that it cannot
    // answer a later prompt.
    QCOMPARE(f.prompts->fileAnswers, QStringList{out}); // never asked for
    f.prompts->fileAnswers.clear();
    QVERIFY(f.window->canvas->isEnabled());
    QVERIFY(!QFile::exists(out));

    // The next document, which can be cut, is not refused for the last one.
    const QString plain = f.filePath(QStringLiteral("plain.pdf"));
    QVERIFY(handmadepdf::write(plain, handmadepdf::plain({"alpha"})));
    f.open(plain);
    // Opening a document that can be cut adds no warning, so the count stays at two.
    QCOMPARE(f.prompts->warnings.size(), 2); // nothing to tell this time
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/1"));
    f.prompts->fileAnswers.append(out);
    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    QCOMPARE(f.prompts->saveDialogs.size(), 1);
    // The completion question is the only question expected.
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QVERIFY(QFile::exists(out));
}

QTEST_MAIN(OpenDamagedTest)
#include "tst_opendamaged.moc"
