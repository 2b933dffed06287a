#include "windowharness.h"

#include "editor/labeldraw.h"

#include "ui_VidudIdiz.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

// Pages arriving while the converter is still at work: the window sets the
// document up when the page count and sizes are announced, shows each page
// as it is written, refuses what needs every page, and can be cancelled.
class PageArrivalTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstPageWhileTheRunGoesOn();
    void aPageGoneToIsAskedFor();
    void cancelLeavesNoDocument();
    void failureAfterTheFirstPagesLeavesNoDocument();
    void linesOutliveARunThatStartsOver_data();
    void linesOutliveARunThatStartsOver();

private:
    // A document of three pages of different sizes; the run waits before
    // writing page `waitBefore` until releasePage() (0: it never waits).
    QString makeDocument(int waitBefore);
    void releasePage(const QString &document, int page);
    QColor canvasColour() const;
    QString statusText() const;

    std::unique_ptr<WindowHarness> f;
    Ui::VidudIdiz *ui() const
    {
        return f->window->ui;
    }
};

namespace {

// Announces the pages as the converter does, then copies the pages prepared
// beside the document one by one, each followed by its progress line; waits
// before page N while "<document>.waitN" exists, and fails at the end with
// the reason in "<document>.fail" when there is one. With "<document>.asking",
// it first reads the editor's requests into "<document>.asked" until one asks
// for page 3.
const char progressingConverter[] = R"(#!/bin/sh
document=$2
out=$(dirname "$3")
cat "$document.announce"
if [ -e "$document.asking" ]; then
    while read -r request; do
        echo "$request" >> "$document.asked"
        [ "$request" = "page 3" ] && break
    done
fi
n=1
while :; do
    stem=$(printf 'text_pg_%04d' "$n")
    [ -e "$document.pages/$stem.png" ] || break
    while [ -e "$document.wait$n" ]; do sleep 0.02; done
    cp "$document.pages/$stem.png" "$document.pages/$stem.htm" "$out/"
    echo "page $n"
    # Starting over from a repaired copy: the pages are announced anew (as
    # "<document>.again" says) once "<document>.waitagain" is gone.
    if [ "$n" = 1 ] && [ -e "$document.again" ]; then
        while [ -e "$document.waitagain" ]; do sleep 0.02; done
        cat "$document.again"
        rm "$document.again"
        n=0
    fi
    n=$((n + 1))
done
if [ -e "$document.fail" ]; then
    cat "$document.fail" >&2
    exit 11
fi
: > "$3"
)";

const QVector<QSize> kSizes{QSize(60, 80), QSize(80, 60), QSize(70, 90)};
const QColor kPlaceholder(0xf2, 0xf2, 0xf2);

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The requests the converter read, one a line.
QList<QByteArray> readAsked(const QString &document)
{
    QFile file(document + QStringLiteral(".asked"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
}

} // namespace

void PageArrivalTest::init()
{
    f = std::make_unique<WindowHarness>();
    for (const char *name : {"pgraster.dll", "rendora"}) {
        const QString path = f->folder.filePath(QLatin1String(name));
        writeFile(path, progressingConverter);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
}

// Each test's folder is its working directory and home until the fixture
// goes: the next one must not be made before.
void PageArrivalTest::cleanup()
{
    f.reset();
}

QString PageArrivalTest::makeDocument(int waitBefore)
{
    QVector<standin::Page> pages;
    QByteArray announcement = "pages 3\n";
    for (int i = 0; i < kSizes.size(); ++i) {
        pages.append({kSizes[i], WindowHarness::pageColour(i + 1)});
        announcement
            += QStringLiteral("size %1 %2 %3\n").arg(i + 1).arg(kSizes[i].width()).arg(kSizes[i].height()).toLatin1();
    }
    const QString document = f->makeDocument(QStringLiteral("book.pdf"), pages);
    writeFile(document + QStringLiteral(".announce"), announcement);
    if (waitBefore > 0)
        writeFile(document + QStringLiteral(".wait%1").arg(waitBefore), QByteArray());
    return document;
}

void PageArrivalTest::releasePage(const QString &document, int page)
{
    QVERIFY(QFile::remove(document + QStringLiteral(".wait%1").arg(page)));
}

QColor PageArrivalTest::canvasColour() const
{
    return f->window->canvas->palette().window().texture().toImage().pixelColor(3, 3);
}

QString PageArrivalTest::statusText() const
{
    const auto *text = f->window->findChild<QLabel *>(QStringLiteral("renderingText"));
    return text && text->isVisible() ? text->text() : QString();
}

// The page the user goes to before the run reaches it is asked for, so that
// the converter renders it next.
void PageArrivalTest::aPageGoneToIsAskedFor()
{
    const QString document = makeDocument(0);
    writeFile(document + QStringLiteral(".asking"), QByteArray());
    f->openThroughDialog(document);
    QTRY_COMPARE(ui()->label_pagenumber->text(), QStringLiteral("/3"));
    QVERIFY(f->window->isOpening());
    QVERIFY(!QFile::exists(document + QStringLiteral(".asked")) || !readAsked(document).contains("page 3"));

    ui()->spinBox_pagenumber->setValue(3);
    QTRY_VERIFY(readAsked(document).contains("page 3"));
    QTRY_VERIFY(!f->window->isOpening());
    QTRY_COMPARE(canvasColour(), WindowHarness::pageColour(3));
}

void PageArrivalTest::firstPageWhileTheRunGoesOn()
{
    const QString document = makeDocument(2);
    // The busy dialog gives way as soon as the pages are announced.
    f->openThroughDialog(document);
    QTRY_COMPARE(canvasColour(), WindowHarness::pageColour(1));
    QVERIFY(f->window->isOpening());
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/3"));
    QCOMPARE(ui()->listwidget_view->count(), 3);
    QCOMPARE(statusText(), QStringLiteral("Rendering page 2 of 3"));
    QCOMPARE(f->window->findChild<QProgressBar *>(QStringLiteral("renderingBar"))->value(), 1);

    // Page 1 can be drawn on at once.
    QTest::mouseClick(ui()->pushButton_ver, Qt::LeftButton);
    labeldraw *canvas = f->window->canvas;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(canvas->width() / 2, canvas->height() / 2));
    QCOMPARE(canvas->verticalLines.size(), 2); // the placeholder line and the drawn one
    const float drawn = canvas->verticalLines.last().fraction;

    // A page not rendered yet shows a placeholder of its own size, and takes
    // no lines.
    ui()->spinBox_pagenumber->setValue(3);
    QCOMPARE(canvas->imageWidth, 70.0f);
    QCOMPARE(canvas->imageHeight, 90.0f);
    QCOMPARE(canvasColour(), kPlaceholder);
    QTest::mouseClick(ui()->pushButton_ver, Qt::LeftButton);
    QCOMPARE(canvas->drawMode, DrawMode::None);

    // What needs every page waits for the end of the run.
    f->window->statusBar()->clearMessage();
    QTest::mouseClick(ui()->pushButton_apply, Qt::LeftButton);
    QCOMPARE(f->window->statusBar()->currentMessage(),
             QStringLiteral("Please wait: the pages are still being rendered."));
    f->window->statusBar()->clearMessage();
    ui()->action_Save->trigger();
    QVERIFY(!f->window->statusBar()->currentMessage().isEmpty());
    QVERIFY(f->prompts->saveDialogs.isEmpty());

    // The page on screen is replaced when it arrives; the lines of page 1
    // outlive the end of the run.
    releasePage(document, 2);
    QTRY_VERIFY(!f->window->isOpening());
    QCOMPARE(canvasColour(), WindowHarness::pageColour(3));
    QCOMPARE(statusText(), QString());
    QCOMPARE(f->prompts->warnings, QStringList());
    QCOMPARE(f->window->cutPlan.pageVerticalFractions().value(0), QVector<float>({-1.0f, drawn}));
    for (int row = 0; row < 3; ++row) {
        const QListWidgetItem *item = ui()->listwidget_view->item(row);
        QCOMPARE(item->icon().pixmap(85, 85).toImage().pixelColor(42, 42), WindowHarness::pageColour(row + 1));
    }
}

void PageArrivalTest::cancelLeavesNoDocument()
{
    const QString document = makeDocument(3);
    f->openThroughDialog(document);
    QTRY_COMPARE(statusText(), QStringLiteral("Rendering page 3 of 3"));

    QTest::mouseClick(f->window->findChild<QPushButton *>(QStringLiteral("renderingCancel")), Qt::LeftButton);

    QVERIFY(!f->window->isOpening());
    QCOMPARE(f->prompts->warnings, QStringList());
    QCOMPARE(f->window->statusBar()->currentMessage(), QStringLiteral("Opening cancelled."));
    QCOMPARE(statusText(), QString());
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Quillon Tessera"));
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/Pages"));
    QCOMPARE(ui()->listwidget_view->count(), 0);
    QVERIFY(!ui()->pushButton_save->isEnabled());
    QCOMPARE(f->window->canvas->imageWidth, 0.0f);
    QVERIFY(f->window->cutPlan.pagePieces().isEmpty());
    QCOMPARE(f->pageFiles(), QStringList());
    // Nothing is left behind of the files taken away either.
    QTRY_COMPARE(QDir(f->pageFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

    // The stopped run writes nothing more, and the next opening runs as usual.
    releasePage(document, 3);
    QTest::qWait(200);
    QCOMPARE(f->pageFiles(), QStringList());
    f->openThroughDialog(document);
    QTRY_VERIFY(!f->window->isOpening());
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/3"));
    QCOMPARE(f->pageFiles().size(), 6);
}

void PageArrivalTest::failureAfterTheFirstPagesLeavesNoDocument()
{
    const QString document = makeDocument(0);
    writeFile(document + QStringLiteral(".fail"), "rendora: cannot write text.xml: disk full\n");
    f->openThroughDialog(document);
    QTRY_VERIFY(!f->window->isOpening());

    QCOMPARE(f->prompts->warnings.size(), 1);
    QVERIFY2(f->prompts->warnings.first().contains(QStringLiteral("disk full")),
             qPrintable(f->prompts->warnings.first()));
    QCOMPARE(ui()->label_pagenumber->text(), QStringLiteral("/Pages"));
    QCOMPARE(ui()->listwidget_view->count(), 0);
    QCOMPARE(f->window->canvas->imageWidth, 0.0f);
    QCOMPARE(statusText(), QString());
}

void PageArrivalTest::linesOutliveARunThatStartsOver_data()
{
    QTest::addColumn<QByteArray>("again"); // the second announcement
    QTest::addColumn<bool>("kept");
    QTest::newRow("the same pages") << QByteArray("pages 3\nsize 1 60 80\nsize 2 80 60\nsize 3 70 90\n") << true;
    QTest::newRow("another page count") << QByteArray("pages 2\nsize 1 60 80\nsize 2 80 60\n") << false;
    QTest::newRow("another size") << QByteArray("pages 3\nsize 1 80 60\nsize 2 80 60\nsize 3 70 90\n") << false;
}

void PageArrivalTest::linesOutliveARunThatStartsOver()
{
    QFETCH(QByteArray, again);
    QFETCH(bool, kept);
    const QString document = makeDocument(0);
    writeFile(document + QStringLiteral(".again"), again);
    writeFile(document + QStringLiteral(".waitagain"), QByteArray());
    f->openThroughDialog(document);
    QTRY_COMPARE(canvasColour(), WindowHarness::pageColour(1));
    labeldraw *canvas = f->window->canvas;
    canvas->addVerHor(0, 1);
    QTRY_COMPARE(f->window->cutPlan.page(0).pieces.size(), 2);

    QVERIFY(QFile::remove(document + QStringLiteral(".waitagain")));
    QTRY_VERIFY(!f->window->isOpening());
    QCOMPARE(f->window->cutPlan.page(0).pieces.size(), kept ? 2 : 1);
    QCOMPARE(canvas->pieces.size(), kept ? 2 : 1);
    const QStringList dropped{QStringLiteral("Quillon Tessera|The document had to be read again from a repaired copy, "
                                             "whose pages differ: the cut lines drawn meanwhile were dropped.")};
    QCOMPARE(f->prompts->warnings, kept ? QStringList() : dropped);
}

QTEST_MAIN(PageArrivalTest)
#include "tst_pagearrival.moc"
