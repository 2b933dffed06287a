#include "testpdf.h"
#include "windowharness.h"

#include "core/workspace.h"
#include "editor/labeldraw.h"

#include <QDir>
#include <QListWidget>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QTest>

// Opening documents with the real converter on PDFs the test makes: what the
// workspace and the window hold afterwards, and what a failed run leaves.
class OpenRealTest : public QObject
{
    Q_OBJECT

private slots:
    void shorterDocumentAfterALongerOne();
    void failedOpening_data();
    void failedOpening();
    void fileFromOutsideFailsAsInTheOpenDialog_data();
    void fileFromOutsideFailsAsInTheOpenDialog();
};

namespace {

const QSizeF letter(612, 792);

QList<testpdf::Page> colouredPages(const QList<QColor> &fills)
{
    QList<testpdf::Page> pages;
    for (const QColor &fill : fills)
        pages.append({letter, {{QStringLiteral("Page%1").arg(pages.size() + 1), {100, 100}}}, fill});
    return pages;
}

// The page images are rendered and scaled; a flat colour stays within a step
// or two of what was drawn.
bool nearlyEqual(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

QStringList pageFiles()
{
    return QDir(workspace::pageFolder()).entryList({QStringLiteral("text_pg_*")}, QDir::Files, QDir::Name);
}

QColor thumbnailCentre(const QListWidgetItem *item)
{
    return item->icon().pixmap(85, 85).toImage().pixelColor(42, 42);
}

} // namespace

void OpenRealTest::shorterDocumentAfterALongerOne()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString five = f.filePath(QStringLiteral("five pages.pdf"));
    const QString three = f.filePath(QStringLiteral("three pages.pdf"));
    QVERIFY(testpdf::write(five, colouredPages({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan})));
    const QList<QColor> threeFills{QColor(200, 120, 40), QColor(40, 120, 200), QColor(120, 40, 200)};
    QVERIFY(testpdf::write(three, colouredPages(threeFills)));

    f.open(five);
    QCOMPARE(pageFiles().size(), 10);
    f.open(three);

    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(pageFiles(), QStringList({"text_pg_0001.htm", "text_pg_0001.png", "text_pg_0002.htm", "text_pg_0002.png",
                                       "text_pg_0003.htm", "text_pg_0003.png"}));
    Ui::VidudIdiz *ui = f.window->ui;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillon Tessera - ") + three);
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/3"));
    QCOMPARE(ui->spinBox_pagenumber->value(), 1);
    QCOMPARE(ui->spinBox_pagenumber->maximum(), 3);
    QCOMPARE(f.window->cutPlan.pagePieces().size(), 3);

    // Page 1 of the new document, 1275 x 1650 pixels at 150 per inch, fitted
    // into the page area at 0.512.
    labeldraw *canvas = f.window->canvas;
    QCOMPARE(canvas->imageWidth, 1275.0f);
    QCOMPARE(canvas->imageHeight, 1650.0f);
    QCOMPARE(canvas->size(), QSize(652, 844));
    const QColor shown = canvas->palette().window().texture().toImage().pixelColor(300, 600);
    QVERIFY2(nearlyEqual(shown, threeFills[0]), qPrintable(shown.name()));

    QListWidget *strip = ui->listwidget_view;
    QCOMPARE(strip->count(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(strip->item(row)->text(), QString::number(row + 1));
        QTRY_VERIFY2(nearlyEqual(thumbnailCentre(strip->item(row)), threeFills[row]),
                     qPrintable(thumbnailCentre(strip->item(row)).name()));
    }
}

void OpenRealTest::failedOpening_data()
{
    QTest::addColumn<bool>("converterMissing");
    QTest::addColumn<QString>("reason");

    QTest::newRow("damaged PDF") << false << "rendora: ";
    QTest::newRow("no converter") << true << "pgraster.dll could not be started";
}

void OpenRealTest::failedOpening()
{
    QFETCH(bool, converterMissing);
    QFETCH(QString, reason);

    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    // A document open before: nothing of it may stay in effect.
    const QString good = f.filePath(QStringLiteral("good.pdf"));
    QVERIFY(testpdf::write(good, colouredPages({Qt::red, Qt::green})));
    f.open(good);
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/2"));

    const QString bad = f.filePath(QStringLiteral("bad.pdf"));
    if (converterMissing) {
        QVERIFY(testpdf::write(bad, colouredPages({Qt::blue})));
        f.removeRenderingConverter();
    } else {
        QFile garbage(bad);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        QRandomGenerator bytes(7);
        for (int i = 0; i < 4096; ++i)
            garbage.putChar(char(bytes.bounded(256)));
    }
    f.open(bad);

    QCOMPARE(f.prompts->warnings.size(), 1);
    QVERIFY2(f.prompts->warnings.first().contains(QStringLiteral("could not be opened")),
             qPrintable(f.prompts->warnings.first()));
    QVERIFY2(f.prompts->warnings.first().contains(reason), qPrintable(f.prompts->warnings.first()));

    Ui::VidudIdiz *ui = f.window->ui;
    auto *busy = f.window->findChild<QProgressDialog *>();
    QVERIFY(busy && !busy->isVisible());
    QVERIFY(ui->pushButton_openfile->isEnabled());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillon Tessera"));
    QVERIFY(!ui->pushButton_save->isEnabled());
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/Pages"));
    QCOMPARE(ui->listwidget_view->count(), 0);
    QCOMPARE(pageFiles(), QStringList());
    QCOMPARE(f.window->canvas->imageWidth, 0.0f);
    QVERIFY(f.window->cutPlan.pagePieces().isEmpty());
    QVERIFY(f.window->cutPlan.pageVerticalFractions().isEmpty());
}

void OpenRealTest::fileFromOutsideFailsAsInTheOpenDialog_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not there") << QByteArray() << "file not found";
    QTest::newRow("not a PDF") << QByteArray("Dear reader,\nthis is a letter.\n") << "not a PDF";
}

// "tessera FILE" (and "Open With") opens the file as a drop does; a file that
// cannot be opened gets the very message the Open dialog gives for it.
void OpenRealTest::fileFromOutsideFailsAsInTheOpenDialog()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);

    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString path = f.filePath(QStringLiteral("letter.pdf"));
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    f.open(path);
    QCOMPARE(f.prompts->warnings.size(), 1);
    f.window->openDropped(path);
    QTRY_COMPARE(f.prompts->warnings.size(), 2);

    QCOMPARE(f.prompts->warnings.at(1), f.prompts->warnings.at(0));
    QVERIFY2(f.prompts->warnings.at(1).contains(reason), qPrintable(f.prompts->warnings.at(1)));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillon Tessera"));
    QVERIFY(f.window->ui->pushButton_openfile->isEnabled());
}

QTEST_MAIN(OpenRealTest)
#include "tst_openreal.moc"
