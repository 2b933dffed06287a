/*
 * Drives the window's drag-and-drop handling and its two help actions, with a harness built afresh
 * for each test function. Drag and drop events are built by hand and handed straight to the window
 * through deliver, so no real drag session is needed. Each test then reads what the drop changed:
 * the busy label and its movie, whether Open and Save are enabled, the title, the converter runs
 * the harness records, the remembered input folder, and the warnings and URLs the prompts record.
 * A conversion is held open by a .wait file beside the document and released by removing it, and
 * the QTRY checks then wait for the page count to appear.
 */
#include "windowharness.h"

#include "core/settings.h"
#include "editor/labeldraw.h"
#include "window/guide.h"

#include "ui_VidudIdiz.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMovie>
#include <QStatusBar>
#include <QTest>

// Dropping files on the window, and the help entries.
class DropTest : public QObject
{
    Q_OBJECT

private slots:
    // A fresh harness per test function, so the prompts and converter runs recorded by one test
    // never carry into the next.
    void init();
    // Releases the harness, and with it the window it holds, before the next init builds a new
    // one.
    void cleanup();

    void dragEnter_data();
    void dragEnter();
    void dropOpensWithTheBusyAnimation();
    void dropOfTwoFilesOpensTheFirst();
    void dropOfANonLocalUrlDoesNothing();
    void dropRefusedWhileConverting();
    void droppedFileTheConverterCannotRead();
    void helpAndContact();

private:
    void deliver(QEvent *event);
    void drop(const QList<QUrl> &urls);
    QLabel *busyLabel() const;

    std::unique_ptr<WindowHarness> f;
    Ui::VidudIdiz *ui() const
    {
        return f->window->ui;
    }
};

void DropTest::init()
{
    f = std::make_unique<WindowHarness>();
}

void DropTest::cleanup()
{
    f.reset();
}

// Outside a real drag the application's event filter has no drag to look up,
// so the event goes to the window's own handler.
void DropTest::deliver(QEvent *event)
{
    // The cast reaches QObject::event, which is public, where QWidget's override is protected; the
    // call still dispatches virtually to the window's own event().
    static_cast<QObject *>(f->window.get())->event(event);
}

void DropTest::drop(const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    // The event only points at the mime data, so data must outlive it; both live in this frame
    // until deliver returns.
    QDropEvent event(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    deliver(&event);
}

// The busy label is the page area's own label; the canvas sits in the
// scroll area.
QLabel *DropTest::busyLabel() const
{
    // Only direct children of frame_back are searched, so labels inside the scroll area are left
    // out; any count other than exactly one gives null.
    const auto labels = ui()->frame_back->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    return labels.size() == 1 ? labels.first() : nullptr;
}

void DropTest::dragEnter_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("a file") << true << true;
    QTest::newRow("plain text") << false << false;
}

void DropTest::dragEnter()
{
    QFETCH(bool, withFile);
    QFETCH(bool, accepted);

    QMimeData data;
    if (withFile)
        data.setUrls({QUrl::fromLocalFile(f->folder.filePath(QStringLiteral("any.pdf")))});
    else
        data.setText(QStringLiteral("just some words"));
    QDragEnterEvent event(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A QEvent starts out accepted, so it is cleared first; otherwise the plain-text row would
    // pass even if the handler ignored the event.
    event.setAccepted(false);
    deliver(&event);
    QCOMPARE(event.isAccepted(), accepted);
}

void DropTest::dropOpensWithTheBusyAnimation()
{
    QDir(f->folder.path()).mkpath(QStringLiteral("in folder"));
    const QString document = f->makeDocument(QStringLiteral("in folder/dropped doc.pdf"), 3);
    // Creating the .wait file before the drop keeps the conversion running, so the busy state can
    // be checked while it lasts.
    QFile(document + QStringLiteral(".wait")).open(QIODevice::WriteOnly);
    drop({QUrl::fromLocalFile(document)});

    QLabel *busy = busyLabel();
    QVERIFY(busy);
    QVERIFY(busy->isVisible());
    // The label's geometry is pinned exactly, so moving or resizing it in the window breaks this
    // check.
    QCOMPARE(busy->geometry(), QRect(220, 220, 200, 20));
    QVERIFY(busy->movie());
    QVERIFY(!ui()->pushButton_openfile->isEnabled());
    QVERIFY(ui()->pushButton_save->isEnabled());
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera - ") + document);
    // The window stays usable meanwhile.
    QVERIFY(!QApplication::activeModalWidget());

    QFile::remove(document + QStringLiteral(".wait"));
    QTRY_COMPARE(ui()->label_pagenumber->text(), QStringLiteral("/3"));
    QVERIFY(!busy->isVisible());
    QVERIFY(ui()->pushButton_openfile->isEnabled());
    QCOMPARE(ui()->listwidget_view->count(), 3);
    // The colour at (3, 3) of the canvas background texture matches page 1's image, which shows
    // that the first page is what the canvas displays.
    QCOMPARE(f->window->canvas->palette().window().texture().toImage().pixelColor(3, 3), WindowHarness::pageColour(1));
    // The path with its spaces reached the converter as one argument, and
    // the drop used rendora.
    QCOMPARE(f->converterRuns(),
             QStringList(QStringLiteral("[-htmlformat][%1][%2/text.xml]").arg(document, f->pageFolder())));

    // A drop remembers the document's folder as the input folder, just as the dialog does, and the
    // next Open dialog starts there.
    const QString folder = QFileInfo(document).absolutePath();
    QCOMPARE(settings::inputDir(), folder);
    QTest::mouseClick(ui()->pushButton_openfile, Qt::LeftButton);
    QCOMPARE(f->prompts->openDialogs.size(), 1);
    QCOMPARE(f->prompts->openDialogs.first().folder, folder);

    // The one animation serves the next drop as well.
    QMovie *movie = busy->movie();
    // The second document is released at once because no .wait file is made for it.
    drop({QUrl::fromLocalFile(f->makeDocument(QStringLiteral("again.pdf"), 1))});
    QCOMPARE(busy->movie(), movie);
    QTRY_COMPARE(ui()->label_pagenumber->text(), QStringLiteral("/1"));
}

void DropTest::dropOfTwoFilesOpensTheFirst()
{
    const QString first = f->makeDocument(QStringLiteral("first.pdf"), 2);
    const QString second = f->makeDocument(QStringLiteral("second.pdf"), 4);
    drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});

    QTRY_COMPARE(ui()->label_pagenumber->text(), QStringLiteral("/2"));
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera - ") + first);
    // Only the first URL is converted. The 200 ms wait gives a second run time to start, and four
    // page files (two pages, a .htm and a .png each) show that the second file's four pages were
    // never written.
    QCOMPARE(f->converterRuns().size(), 1);
    QVERIFY(f->converterRuns().first().contains(first));
    QTest::qWait(200);
    QCOMPARE(f->converterRuns().size(), 1);
    QCOMPARE(f->pageFiles().size(), 4);
}

void DropTest::dropOfANonLocalUrlDoesNothing()
{
    // A remote URL and an empty URL list must both leave the window as it was, with no busy label,
    // no title change and no run.
    drop({QUrl(QStringLiteral("https://example.com/doc.pdf"))});
    drop({});
    QVERIFY(!busyLabel()->isVisible());
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera"));
    QVERIFY(f->converterRuns().isEmpty());
}

void DropTest::dropRefusedWhileConverting()
{
    const QString slow = f->makeDocument(QStringLiteral("slow.pdf"), 2);
    const QString other = f->makeDocument(QStringLiteral("other.pdf"), 5);
    QFile(slow + QStringLiteral(".wait")).open(QIODevice::WriteOnly);
    drop({QUrl::fromLocalFile(slow)});
    // The second drop lands while the first conversion is still held open, so it must be refused.
    drop({QUrl::fromLocalFile(other)});

    QVERIFY(!f->window->statusBar()->currentMessage().isEmpty());
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera - ") + slow);
    QFile::remove(slow + QStringLiteral(".wait"));
    QTRY_COMPARE(ui()->label_pagenumber->text(), QStringLiteral("/2"));
    QCOMPARE(f->converterRuns().size(), 1);
    // Four files are slow.pdf's two pages; other.pdf's five would have added ten.
    QCOMPARE(f->pageFiles().size(), 4);
}

void DropTest::droppedFileTheConverterCannotRead()
{
    // A good document is opened first, so the checks below show that a failed drop clears it
    // rather than leaving the old pages in place.
    f->openThroughDialog(f->makeDocument(QStringLiteral("good.pdf"), 2));
    drop({QUrl::fromLocalFile(f->makeDamagedDocument(QStringLiteral("notes.txt")))});

    QTRY_COMPARE(f->prompts->warnings.size(), 1);
    QVERIFY(f->prompts->warnings.first().contains(QStringLiteral("is damaged")));
    QVERIFY(!busyLabel()->isVisible());
    QVERIFY(ui()->pushButton_openfile->isEnabled());
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera"));
    QVERIFY(!ui()->pushButton_save->isEnabled());
    QCOMPARE(ui()->listwidget_view->count(), 0);
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/Pages"));
}

void DropTest::helpAndContact()
{
    // Help opens the guide itself and the contact entry opens the same guide at its help fragment,
    // in that order.
    ui()->action_Help->trigger();
    ui()->action_contruct_us->trigger();
    QCOMPARE(f->prompts->openedUrls, QList<QUrl>({guideUrl(), guideUrl(QStringLiteral("help"))}));
    QVERIFY(f->prompts->openedUrls.first().isLocalFile());
    QCOMPARE(f->prompts->openedUrls.last().fragment(), QStringLiteral("help"));
}

QTEST_MAIN(DropTest)
#include "tst_drop.moc"
