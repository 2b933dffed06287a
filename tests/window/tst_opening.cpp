/*
 * Opens documents through the window, with a harness rebuilt for each test function. The tests
 * cover the open dialog and the folder it starts in, the Open and Save controls, the workspace
 * folders and page files a run leaves, the page count shown, the text pages read through the
 * window's network manager, and the reset when a second document replaces the first or an opening
 * fails. Documents come from the harness's makeDocument, and converterRuns lists each run's
 * arguments. The prompts record dialogs and warnings, and a dialog with no queued answer counts as
 * cancelled.
 */
#include "windowharness.h"

#include "core/settings.h"
#include "core/workspace.h"
#include "editor/labeldraw.h"

#include "ui_VidudIdiz.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

// Opening documents through the real window: the workspace, the converter
// run, the text layers and the completion, and what happens when it fails.
class OpeningTest : public QObject
{
    Q_OBJECT

private slots:
    // Each test function starts with a new harness and its own window, prompts and workspace.
    void init();
    // Releases the harness and its window before the next test function's init.
    void cleanup();

    void controls();
    void openShortcutAndButtonAskForAFile();
    void saveShortcutAndButtonReachTheCut();
    void pageFilesOfTheLastDocumentOnly();
    void mainFoldersEmptied();
    void dialogStartsInTheLastFolder();
    void pageCount_data();
    void pageCount();
    void textLayersUpToTheFirstMissing();
    void secondDocumentReplacesTheFirst();
    void failedOpening_data();
    void failedOpening();
    void cancelledDialogKeepsTheDocument();
    void openRefusedWhileConverting();

private:
    std::unique_ptr<WindowHarness> f;
    Ui::VidudIdiz *ui() const
    {
        return f->window->ui;
    }
};

void OpeningTest::init()
{
    f = std::make_unique<WindowHarness>();
}

void OpeningTest::cleanup()
{
    f.reset();
}

void OpeningTest::controls()
{
    // An empty text means the button is expected to show no text, and an empty toolTip means its
    // tooltip is not checked.
    struct Control
    {
        QAbstractButton *button;
        const char *text;
        const char *toolTip;
    };
    const Control controls[] = {
        {ui()->pushButton_openfile, "Open", "Open a pdf file to cu.t"},
        {ui()->pushButton_save, "Cut and Save", ""},
        {ui()->pushButton_ver, "", "Draw vertical lines"},
        {ui()->pushButton_drawline, "", "Draw horizontal lines"},
        {ui()->pushButton_del_line, "", "Remove selected lines"},
        {ui()->pushButton_split, "", "Add a grid"},
        {ui()->pushButton_clear, "Clear", "Remove all the lines from the current page."},
        {ui()->pushButton_delRec, "Delete Pieces", "Remove some pieces cut from a page, or a whole page."},
        {ui()->pushButton_about, "About", ""},
    };
    for (const Control &control : controls) {
        QCOMPARE(control.button->text(), QString::fromUtf8(control.text));
        // Only a non-empty tooltip is compared, so Cut and Save and About are checked on text
        // alone.
        if (*control.toolTip)
            QCOMPARE(control.button->toolTip(), QString::fromUtf8(control.toolTip));
    }
    QCOMPARE(ui()->action_Open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(ui()->action_Save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(ui()->action_Save->toolTip(), QStringLiteral("Cut and Save As"));
    QCOMPARE(ui()->actionUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/Pages"));
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera"));
    // Save stays disabled until a document has been opened.
    QVERIFY(!ui()->pushButton_save->isEnabled());
}

void OpeningTest::openShortcutAndButtonAskForAFile()
{
    // The shortcut and then the button each open one dialog, so the count goes from 1 to 2.
    QTest::keyClick(f->window.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f->prompts->openDialogs.size(), 1);
    QTest::mouseClick(ui()->pushButton_openfile, Qt::LeftButton);
    QCOMPARE(f->prompts->openDialogs.size(), 2);
    // Both cancelled: nothing was run.
    QVERIFY(f->converterRuns().isEmpty());
}

void OpeningTest::saveShortcutAndButtonReachTheCut()
{
    QSignalSpy triggered(ui()->action_Save, &QAction::triggered);
    // A shortcut reaches only the active window, so the window is activated before the key is
    // sent.
    f->window->activateWindow();
    QTest::keyClick(f->window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(triggered.size(), 1);
    // The action by its name, the button explicitly: both to the cut.
    QVERIFY(
        QObject::disconnect(ui()->action_Save, SIGNAL(triggered()), f->window.get(), SLOT(on_action_Save_triggered())));
    QVERIFY(QObject::disconnect(ui()->pushButton_save, &QPushButton::clicked, f->window.get(),
                                &VidudIdiz::on_action_Save_triggered));
}

void OpeningTest::pageFilesOfTheLastDocumentOnly()
{
    f->openThroughDialog(f->makeDocument(QStringLiteral("five.pdf"), 5));
    // Five pages give ten files, a .htm and a .png for each.
    QCOMPARE(f->pageFiles().size(), 10);
    f->openThroughDialog(f->makeDocument(QStringLiteral("three.pdf"), 3));

    // After the three-page run only its six files remain, so pages 4 and 5 of the earlier run were
    // removed rather than left behind.
    QCOMPARE(f->pageFiles(), QStringList({"text_pg_0001.htm", "text_pg_0001.png", "text_pg_0002.htm",
                                          "text_pg_0002.png", "text_pg_0003.htm", "text_pg_0003.png"}));
    // And they are the new run's pictures.
    QCOMPARE(QImage(workspace::pageImagePath(3)).pixelColor(0, 0), WindowHarness::pageColour(3));
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/3"));
}

void OpeningTest::mainFoldersEmptied()
{
    const QString main = workspace::mainFolder();
    const QString upload = workspace::uploadFolder();
    // The main folder gets a nested folder, a loose file and a hidden file, and the upload folder
    // gets one file, so that emptying must reach every kind of entry.
    QVERIFY(QDir().mkpath(main + QStringLiteral("/sub/deeper")));
    QVERIFY(QDir().mkpath(upload));
    QFile(main + QStringLiteral("/loose.txt")).open(QIODevice::WriteOnly);
    QFile(main + QStringLiteral("/.hidden")).open(QIODevice::WriteOnly);
    QFile(main + QStringLiteral("/sub/deeper/inner.txt")).open(QIODevice::WriteOnly);
    QFile(upload + QStringLiteral("/up.txt")).open(QIODevice::WriteOnly);
    // A link to a folder outside is removed, not followed.
    const QString outside = f->folder.filePath(QStringLiteral("keep"));
    QVERIFY(QDir().mkpath(outside));
    QFile(outside + QStringLiteral("/precious.txt")).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(outside, main + QStringLiteral("/link")));

    f->openThroughDialog(f->makeDocument(QStringLiteral("doc.pdf"), 1));

    // The two folders themselves stay in place while their contents go, and the linked folder
    // outside keeps its file.
    QVERIFY(QDir(main).exists());
    QVERIFY(QDir(upload).exists());
    QCOMPARE(QDir(main).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(upload).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFile::exists(outside + QStringLiteral("/precious.txt")));
}

void OpeningTest::dialogStartsInTheLastFolder()
{
    QTest::mouseClick(ui()->pushButton_openfile, Qt::LeftButton);
    // Before any document has been opened, the first dialog starts in the current folder.
    QCOMPARE(f->prompts->openDialogs.value(0).folder, QStringLiteral("."));

    QDir(f->folder.path()).mkpath(QStringLiteral("papers"));
    f->openThroughDialog(f->makeDocument(QStringLiteral("papers/doc.pdf"), 1));
    const QString folder = QFileInfo(f->folder.filePath(QStringLiteral("papers"))).absoluteFilePath();
    QCOMPARE(settings::inputDir(), folder);

    QTest::mouseClick(ui()->pushButton_openfile, Qt::LeftButton);
    // Index 2: the click above made dialog 0 and openThroughDialog made dialog 1.
    QCOMPARE(f->prompts->openDialogs.value(2).folder, folder);
}

void OpeningTest::pageCount_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shown");

    QTest::newRow("one page") << 1 << 1;
    QTest::newRow("two pages") << 2 << 2;
    // For 2000 pages the window is expected to show 1999, in the label, the spin box, the strip
    // and the plan alike.
    QTest::newRow("2000 pages") << 2000 << 1999;
}

void OpeningTest::pageCount()
{
    QFETCH(int, pages);
    QFETCH(int, shown);

    // Pages of 2 × 3 pixels keep the 2000-page row small to write and load.
    f->openThroughDialog(f->makeDocument(QStringLiteral("doc.pdf"), pages, QSize(2, 3)));

    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/%1").arg(shown));
    QCOMPARE(ui()->spinBox_pagenumber->maximum(), shown);
    QCOMPARE(ui()->spinBox_pagenumber->value(), 1);
    QCOMPARE(ui()->listwidget_view->count(), shown);
    // On page 1 Up is disabled, and Down is enabled only when there is a page after it.
    QVERIFY(!ui()->pushButton_up->isEnabled());
    QCOMPARE(ui()->pushButton_down->isEnabled(), shown > 1);
    QCOMPARE(f->window->cutPlan.pageVerticalFractions().size(), shown);

    // The last page is reachable and the strip names it.
    ui()->spinBox_pagenumber->setValue(shown + 1);
    QCOMPARE(ui()->spinBox_pagenumber->value(), shown);
    // Strip items are labelled from 1, so item shown − 1 carries the label shown.
    QCOMPARE(ui()->listwidget_view->item(shown - 1)->text(), QString::number(shown));
    QVERIFY(!ui()->pushButton_down->isEnabled());
}

void OpeningTest::textLayersUpToTheFirstMissing()
{
    QVector<standin::Page> pages;
    for (int page = 1; page <= 5; ++page)
        pages.append({QSize(40, 50), WindowHarness::pageColour(page)});
    // The reads expected below stop at page 3, the first text page that is missing, although the
    // document has five pages.
    const QString document = f->makeDocument(QStringLiteral("doc.pdf"), pages, 3);
    // An empty text file is read like any other.
    QFile::resize(document + QStringLiteral(".pages/text_pg_0002.htm"), 0);

    auto *network = f->window->findChild<QNetworkAccessManager *>();
    QVERIFY(network);
    // The replies are released after use: note what each one was for.
    QList<QUrl> read;
    // Each finished reply's URL is recorded as it arrives, since the replies are released
    // afterwards.
    connect(network, &QNetworkAccessManager::finished, this,
            [&read](QNetworkReply *reply) { read.append(reply->url()); });
    f->openThroughDialog(document);

    // The text pages are read in page order, one request each, and none after the first missing
    // page.
    QCOMPARE(read, QList<QUrl>({QUrl::fromLocalFile(workspace::pageTextPath(1)),
                                QUrl::fromLocalFile(workspace::pageTextPath(2)),
                                QUrl::fromLocalFile(workspace::pageTextPath(3))}));
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/5"));
    QCOMPARE(ui()->listwidget_view->count(), 5);
}

void OpeningTest::secondDocumentReplacesTheFirst()
{
    f->openThroughDialog(f->makeDocument(QStringLiteral("first.pdf"), 5, QSize(300, 200)));
    ui()->spinBox_pagenumber->setValue(4);
    QCOMPARE(f->window->cutPlan.pageVerticalFractions().size(), 5);
    // Leaves every kind of state behind: a line on the canvas, delete mode on the canvas, two
    // lines stored for page 1, and delete mode stored for page 2.
    f->window->canvas->addVertical(50, 10);
    f->window->canvas->deleteMode = true;
    PageLayout first = f->window->cutPlan.page(0);
    first.verticalFractions = {0.25f, 0.5f};
    f->window->cutPlan.store(0, first);
    f->window->cutPlan.setDeleteMode(1, true);

    const QString second = f->makeDocument(QStringLiteral("second.pdf"), 2, QSize(120, 90));
    f->openThroughDialog(second);

    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera - ") + second);
    QCOMPARE(ui()->spinBox_pagenumber->value(), 1);
    QCOMPARE(ui()->spinBox_pagenumber->maximum(), 2);
    QCOMPARE(ui()->listwidget_view->count(), 2);
    // Row −1 means that no strip item is selected after the new document loads.
    QCOMPARE(ui()->listwidget_view->currentRow(), -1);
    QCOMPARE(f->window->canvas->imageWidth, 120.0f);
    QVERIFY(!f->window->canvas->deleteMode);
    QVERIFY(f->window->canvas->undoStack.isEmpty());
    // A page without lines holds the single −1 entry, for vertical and horizontal lines alike.
    const QVector<float> placeholderOnly{-1.0f};
    QCOMPARE(f->window->cutPlan.pageVerticalFractions(), QVector<QVector<float>>(2, placeholderOnly));
    QCOMPARE(f->window->cutPlan.pageHorizontalFractions(), QVector<QVector<float>>(2, placeholderOnly));
    QCOMPARE(f->window->cutPlan.pageDeleteModes(), QVector<bool>(2, false));
    // Page 2 of the new document is one whole piece the size of its 120 × 90 image.
    QCOMPARE(f->window->cutPlan.pagePieces().value(1), QVector<Piece>({Piece{QRectF(0, 0, 120, 90), 0}}));
}

void OpeningTest::failedOpening_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("damaged document") << "damaged"
                                      << "is damaged";
    QTest::newRow("no page written") << "empty"
                                     << "no page images";
    QTest::newRow("no converter") << "missing"
                                  << "could not be started";
}

void OpeningTest::failedOpening()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    // A good document, shown on page 2, comes first, so that the failure must clear it.
    f->openThroughDialog(f->makeDocument(QStringLiteral("good.pdf"), 3));
    ui()->spinBox_pagenumber->setValue(2);

    QString document;
    if (kind == QLatin1String("damaged")) {
        document = f->makeDamagedDocument(QStringLiteral("bad.pdf"));
    } else if (kind == QLatin1String("empty")) {
        document = f->makeDocument(QStringLiteral("bad.pdf"), 0);
    } else {
        document = f->makeDocument(QStringLiteral("bad.pdf"), 2);
        // The document itself is sound, so the only cause of failure is the missing converter.
        f->removeConverter();
    }
    f->openThroughDialog(document);

    QCOMPARE(f->prompts->warnings.size(), 1);
    QVERIFY2(f->prompts->warnings.first().contains(reason), qPrintable(f->prompts->warnings.first()));
    auto *progress = f->window->findChild<QProgressDialog *>();
    // The progress dialog is kept as a child of the window but is hidden once the opening fails.
    QVERIFY(progress && !progress->isVisible());
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera"));
    QVERIFY(!ui()->pushButton_save->isEnabled());
    QVERIFY(ui()->pushButton_openfile->isEnabled());
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/Pages"));
    QCOMPARE(ui()->listwidget_view->count(), 0);
    // The canvas has no image width and no background texture left, and the plan holds no pages.
    QCOMPARE(f->window->canvas->imageWidth, 0.0f);
    QCOMPARE(f->window->canvas->palette().window().texture().isNull(), true);
    QVERIFY(f->window->cutPlan.pageVerticalFractions().isEmpty());
    QVERIFY(f->window->cutPlan.pagePieces().isEmpty());

    // The page controls lead nowhere now, and the window opens the next
    // document as usual.
    QTest::mouseClick(ui()->pushButton_down, Qt::LeftButton);
    QCOMPARE(f->window->canvas->imageWidth, 0.0f);
    // With the converter removed, no later opening can succeed, so this row ends here.
    if (kind == QLatin1String("missing"))
        return;
    f->openThroughDialog(f->makeDocument(QStringLiteral("next.pdf"), 2));
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/2"));
}

void OpeningTest::cancelledDialogKeepsTheDocument()
{
    const QString document = f->makeDocument(QStringLiteral("doc.pdf"), 3, QSize(30, 40));
    f->openThroughDialog(document);
    const QStringList before = f->pageFiles();

    QTest::mouseClick(ui()->pushButton_openfile, Qt::LeftButton); // cancelled

    QCOMPARE(f->pageFiles(), before);
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera - ") + document);
    // The pages are walked backwards, and each one must show its own 30-pixel-wide image and
    // colour.
    for (int page : {3, 2, 1}) {
        ui()->spinBox_pagenumber->setValue(page);
        QCOMPARE(f->window->canvas->imageWidth, 30.0f);
        QCOMPARE(f->window->canvas->palette().window().texture().toImage().pixelColor(5, 5),
                 WindowHarness::pageColour(page));
    }
}

void OpeningTest::openRefusedWhileConverting()
{
    const QString slow = f->makeDocument(QStringLiteral("slow.pdf"), 2);
    // The .wait file holds slow.pdf's conversion open while the open shortcut is tried.
    QFile(slow + QStringLiteral(".wait")).open(QIODevice::WriteOnly);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(slow)});
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Outside a real drag only the window's own handler can take it.
    static_cast<QObject *>(f->window.get())->event(&drop);

    // While converting, Ctrl+O shows no dialog and puts a message in the status bar instead.
    QTest::keyClick(f->window.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(f->prompts->openDialogs.isEmpty());
    QVERIFY(!f->window->statusBar()->currentMessage().isEmpty());

    QFile::remove(slow + QStringLiteral(".wait"));
    QTRY_COMPARE(ui()->label_pagenumber->text(), QStringLiteral("/2"));
    QCOMPARE(f->converterRuns().size(), 1);
    // Once the run has finished, the same shortcut opens the dialog again.
    QTest::keyClick(f->window.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f->prompts->openDialogs.size(), 1);
}

QTEST_MAIN(OpeningTest)
#include "tst_opening.moc"
