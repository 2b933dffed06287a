#include "realconverterwindow.h"
#include "testpdf.h"

#include "cutting/AppDialog.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

// The editor's whole job through the real window and the real converter: a
// PDF the test makes is opened, cut along lines drawn with the mouse, and the
// result is read back with poppler.
class CutEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeJob();
    void everyPieceDeleted();
    void converterFailureOffersNothing();
    void secondCutRefusedWhileOneRuns();
};

namespace {

const QSizeF portrait(612, 792);
const QSizeF landscape(792, 612);
constexpr int cutTimeoutMs = 30000;

// The words whose middle lies on the page as shown.
QStringList wordsOnPage(Poppler::Page &page)
{
    const QRectF shown(QPointF(0, 0), page.pageSizeF());
    QStringList words;
    for (const auto &box : page.textList()) {
        if (shown.contains(box->boundingBox().center()))
            words.append(box->text());
    }
    return words;
}

// A pointer move without a button. QTest moves the platform's cursor for
// that, which the offscreen platform turns into no event.
void hover(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QPoint canvasPoint(const labeldraw *canvas, double x, double y)
{
    return QPoint(qRound(canvas->width() * x), qRound(canvas->height() * y));
}

// The vertical tool, a click at half the page's width, then the line picked
// and its position typed as 50, as a user who wants the exact middle does.
void drawVerticalAtHalf(RealConverterWindow &f)
{
    Ui::VidudIdiz *ui = f.window->ui;
    labeldraw *canvas = f.window->canvas;
    // A new page holds an off-page placeholder line of each kind already.
    const int linesBefore = canvas->verticalLines.size();
    QTest::mouseClick(ui->pushButton_ver, Qt::LeftButton);
    const QPoint middle = canvasPoint(canvas, 0.5, 0.5);
    hover(canvas, middle);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
    QCOMPARE(canvas->verticalLines.size(), linesBefore + 1);

    const QPoint onLine(qRound(canvas->verticalLines.last().fraction * canvas->width()), middle.y() + 40);
    hover(canvas, onLine);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, onLine);
    QVERIFY(!ui->lineEdit_pretage->text().isEmpty());
    ui->lineEdit_pretage->clear();
    QTest::keyClicks(ui->lineEdit_pretage, QStringLiteral("50"));
    QTest::mouseClick(ui->pushButton, Qt::LeftButton);
    QCOMPARE(canvas->verticalLines.size(), linesBefore + 1);
    QCOMPARE(canvas->verticalLines.last().fraction, 0.5f);
    // The pieces follow the lines when the canvas paints.
    QTRY_COMPARE(canvas->pieces.size(), 2);
}

// "Apply" with "All Pages" picked in the page-range dialog.
void applyToAllPages(RealConverterWindow &f)
{
    bool answered = false;
    QTimer::singleShot(0, f.window.get(), [&answered] {
        auto *dialog = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::mouseClick(dialog->ui->radioButton_all, Qt::LeftButton);
        dialog->ui->comboBox_all->setCurrentIndex(0);
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        answered = true;
    });
    QTest::mouseClick(f.window->ui->pushButton_apply, Qt::LeftButton);
    QVERIFY(answered);
}

// Delete mode on the page shown, and a click on the piece at (x, y), given
// as fractions of the page.
void deletePieceAt(RealConverterWindow &f, double x, double y)
{
    labeldraw *canvas = f.window->canvas;
    QTest::mouseClick(f.window->ui->pushButton_delRec, Qt::LeftButton);
    QVERIFY(canvas->deleteMode);
    const QPoint inPiece = canvasPoint(canvas, x, y);
    hover(canvas, inPiece);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, inPiece);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// The steps above report failures of their own; the case stops at the first.
#define STEP(call)                                                                                            \
    do {                                                                                                      \
        call;                                                                                                 \
        if (QTest::currentTestFailed())                                                                       \
            return;                                                                                           \
    } while (false)

void CutEndToEndTest::wholeJob()
{
    RealConverterWindow f(QStringLiteral(CONVERTER_DIR));
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("four pages.pdf"));
    // Page 3 is drawn upright and turned a quarter clockwise: its top edge
    // ends on the right of the page as shown.
    QVERIFY(testpdf::write(pdf, {{portrait, {{"AlphaLeft", {100, 400}}, {"AlphaRight", {400, 400}}}},
                                 {landscape, {{"BetaLeft", {100, 300}}, {"BetaRight", {500, 300}}}},
                                 {portrait, {{"GammaShownLeft", {250, 650}}, {"GammaShownRight", {250, 150}}}},
                                 {portrait, {{"DeltaLeft", {100, 400}}, {"DeltaRight", {400, 400}}}}}));
    QVERIFY(testpdf::rotate(pdf, 3, 90));

    Ui::VidudIdiz *ui = f.window->ui;
    f.open(pdf);
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(ui->label_pagenumber->text(), QStringLiteral("/4"));

    STEP(drawVerticalAtHalf(f));
    STEP(applyToAllPages(f));
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Up);
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Up);
    QCOMPARE(ui->spinBox_pagenumber->value(), 3);
    // Page 3 as shown is landscape: 1650 x 1275 pixels.
    QCOMPARE(f.window->canvas->imageWidth, 1650.0f);
    STEP(deletePieceAt(f, 0.75, 0.5));

    QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("cut result")));
    const QString out = f.filePath(QStringLiteral("cut result/the pages.pdf"));
    f.prompts->fileAnswers.append(out);
    f.prompts->defaultAnswer = true;
    QString labelWhileAsked;
    f.prompts->whileShown = [&] { labelWhileAsked = ui->label_cutinfo->text(); };

    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    QVERIFY(!f.window->canvas->isEnabled());
    QCOMPARE(ui->label_cutinfo->text(), QStringLiteral("     Cutting pages..."));

    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size() + f.prompts->warnings.size(), 1, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());
    QCOMPARE(f.prompts->questions,
             QStringList{QStringLiteral("View the Output PDF|The document has been cut.|"
                                        "Do you want to open the result document?")});
    QCOMPARE(labelWhileAsked, QStringLiteral("     Finished."));
    QCOMPARE(f.prompts->openedUrls, QList<QUrl>{QUrl::fromLocalFile(out)});
    QVERIFY(f.window->canvas->isEnabled());
    QVERIFY(ui->progressBar_cut->isHidden());

    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result);
    const QList<QPair<QSizeF, QString>> expected{
        {{306, 792}, "AlphaLeft"}, {{306, 792}, "AlphaRight"},     {{396, 612}, "BetaLeft"},
        {{396, 612}, "BetaRight"}, {{396, 612}, "GammaShownLeft"}, {{306, 792}, "DeltaLeft"},
        {{306, 792}, "DeltaRight"}};
    QCOMPARE(result->numPages(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        std::unique_ptr<Poppler::Page> page = result->page(i);
        QVERIFY(page);
        const QSizeF size = page->pageSizeF();
        QVERIFY2(qAbs(size.width() - expected[i].first.width()) < 0.01
                     && qAbs(size.height() - expected[i].first.height()) < 0.01,
                 qPrintable(QStringLiteral("page %1 is %2 x %3").arg(i + 1).arg(size.width()).arg(size.height())));
        QCOMPARE(wordsOnPage(*page), QStringList{expected[i].second});
    }
}

void CutEndToEndTest::everyPieceDeleted()
{
    RealConverterWindow f(QStringLiteral(CONVERTER_DIR));
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("two pages.pdf"));
    QVERIFY(testpdf::write(pdf, {{portrait, {{"One", {100, 400}}}}, {landscape, {{"Two", {100, 300}}}}}));
    f.open(pdf);
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/2"));

    // The whole page is one piece; deleted, and carried to every page.
    STEP(deletePieceAt(f, 0.5, 0.5));
    STEP(applyToAllPages(f));
    f.prompts->fileAnswers.append(f.filePath(QStringLiteral("out.pdf")));
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);

    QCOMPARE(f.prompts->warnings,
             QStringList{QStringLiteral("Cut and Save|Every piece is deleted: there is nothing to cut.")});
    QVERIFY(f.prompts->saveDialogs.isEmpty());
    QVERIFY(f.prompts->questions.isEmpty());
    QVERIFY(f.window->canvas->isEnabled());
    QCOMPARE(QDir(f.folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
             QStringList{QStringLiteral("two pages.pdf")});
}

void CutEndToEndTest::converterFailureOffersNothing()
{
    RealConverterWindow f(QStringLiteral(CONVERTER_DIR));
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));
    QVERIFY(testpdf::write(pdf, {{portrait, {{"Only", {100, 400}}}}}));
    f.open(pdf);
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/1"));

    // The document changes on disk after it was opened, and an earlier
    // result lies where this one is to go: it must stay whole.
    STEP(writeFile(pdf, "just some notes\n"));
    const QString out = f.filePath(QStringLiteral("out.pdf"));
    STEP(writeFile(out, "earlier result"));
    f.prompts->fileAnswers.append(out);
    f.prompts->defaultAnswer = true;
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->warnings.size(), 1, cutTimeoutMs);
    QVERIFY2(f.prompts->warnings.first().contains(QStringLiteral("rendora: ")),
             qPrintable(f.prompts->warnings.first()));
    QVERIFY(f.prompts->questions.isEmpty());
    QVERIFY(f.prompts->openedUrls.isEmpty());
    QVERIFY(f.window->canvas->isEnabled());
    QVERIFY(f.window->ui->progressBar_cut->isHidden());
    QCOMPARE(fileContents(out), QByteArray("earlier result"));
}

void CutEndToEndTest::secondCutRefusedWhileOneRuns()
{
    RealConverterWindow f(QStringLiteral(CONVERTER_DIR));
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));
    QVERIFY(testpdf::write(pdf, {{portrait, {{"Only", {100, 400}}}}}));
    f.open(pdf);
    const QString first = f.filePath(QStringLiteral("first.pdf"));
    const QString second = f.filePath(QStringLiteral("second.pdf"));
    f.prompts->fileAnswers = {first, second};

    // The converter's end reaches the window through its event loop, which
    // does not run between the two clicks: the first run is still going.
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QCOMPARE(f.prompts->saveDialogs.size(), 1);
    QVERIFY(!f.window->statusBar()->currentMessage().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QVERIFY(QFileInfo(first).isFile());
    QVERIFY(!QFileInfo::exists(second));
    // Once it has ended, the next cut goes ahead.
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QCOMPARE(f.prompts->saveDialogs.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 2, cutTimeoutMs);
    QVERIFY(QFileInfo(second).isFile());
}

QTEST_MAIN(CutEndToEndTest)
#include "tst_cutendtoend.moc"
