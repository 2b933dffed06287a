#include "../cutplanaccess.h"
#include "../scriptedprompts.h"

#include "cutting/AppDialog.h"
#include "editor/labeldraw.h"
#include "ui_AppDialog.h"
#include "ui_VidudIdiz.h"
#include "window/VidudIdiz.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

struct Word
{
    QString text;
    QPointF at; // points from the top-left corner of the page as drawn
};

struct SourcePage
{
    QSizeF points;
    QList<Word> words;
};

// A PDF with one word per named place; the page is drawn upright and turned
// afterwards by qpdf where asked.
bool writePdf(const QString &path, const QList<SourcePage> &pages)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(pages.first().points, QPageSize::Point));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pages[i].points, QPageSize::Point));
            writer.newPage();
        }
        for (const Word &word : pages[i].words)
            painter.drawText(word.at, word.text);
    }
    return painter.end();
}

bool rotatePage(const QString &pdf, int page, int degrees)
{
    const QString rotated = pdf + QStringLiteral(".rotated.pdf");
    const int code = QProcess::execute(QStringLiteral("qpdf"),
                                       {QStringLiteral("--rotate=+%1:%2").arg(degrees).arg(page), pdf, rotated});
    return code == 0 && QFile::remove(pdf) && QFile::rename(rotated, pdf);
}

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

bool installConverter()
{
    const QString target = QDir::currentPath() + QStringLiteral("/rendora");
    return QFile::copy(QStringLiteral(RENDORA_PATH), target)
           && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void drawVertical(VidudIdiz &window, float fraction)
{
    window.canvas->addVertical(window.canvas->displayWidth * fraction, window.canvas->displayHeight);
    CutPlanAccess::repaint(window);
}

void applyToAllPages(VidudIdiz &window)
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->ui->radioButton_all, Qt::LeftButton);
        dialog->ui->comboBox_all->setCurrentIndex(0);
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QTest::mouseClick(window.ui->pushButton_apply, Qt::LeftButton);
}

const QSize portraitImage(1275, 1650);
const QSize landscapeImage(1650, 1275);

} // namespace

class CutEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeJob();
    void converterFailureOffersNothing();
    void secondCutRefusedWhileOneRuns();
};

void CutEndToEndTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillon"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessera"));
}

void CutEndToEndTest::wholeJob()
{
    WindowUnderTest test;
    QVERIFY(test.isValid());
    QVERIFY(installConverter());
    const QString pdf = test.path("four pages.pdf");
    const QSizeF portrait(612, 792);
    const QSizeF landscape(792, 612);
    // Page 3 is drawn upright and turned a quarter clockwise: its top edge
    // ends on the right of the page as shown.
    QVERIFY(writePdf(pdf, {{portrait, {{"AlphaLeft", {100, 400}}, {"AlphaRight", {400, 400}}}},
                           {landscape, {{"BetaLeft", {100, 300}}, {"BetaRight", {500, 300}}}},
                           {portrait, {{"GammaShownLeft", {250, 650}}, {"GammaShownRight", {250, 150}}}},
                           {portrait, {{"DeltaLeft", {100, 400}}, {"DeltaRight", {400, 400}}}}}));
    QVERIFY(rotatePage(pdf, 3, 90));

    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, pdf, {portraitImage, landscapeImage, landscapeImage, portraitImage});
    CutPlanAccess::setZoom(window, 0.512f);
    drawVertical(window, 0.5f);
    applyToAllPages(window);
    CutPlanAccess::showPage(window, 3);
    QTest::mouseClick(window.ui->pushButton_delRec, Qt::LeftButton);
    window.canvas->pieces[1].deleted = 1;
    emit window.canvas->updateRecandLine();

    const QString out = test.path("cut result/the pages.pdf");
    QVERIFY(QDir().mkpath(test.path("cut result")));
    test.prompts->saveAnswer = out;
    test.prompts->yesAnswer = true;
    QString labelWhileAsked;
    test.prompts->whileShown = [&] { labelWhileAsked = window.ui->label_cutinfo->text(); };

    QTest::mouseClick(window.ui->pushButton_save, Qt::LeftButton);
    QVERIFY(!window.canvas->isEnabled());
    QCOMPARE(window.ui->label_cutinfo->text(), QStringLiteral("     Cutting pages..."));
    QCOMPARE(window.ui->progressBar_cut->value(), 189);

    QTRY_COMPARE_WITH_TIMEOUT(test.prompts->questions.size() + test.prompts->warnings.size(), 1, 30000);
    QCOMPARE(test.prompts->warnings, QStringList());
    QCOMPARE(test.prompts->questions,
             QStringList{QStringLiteral("View the Output PDF|The document has been cut.|"
                                        "Do you want to open the result document?")});
    QCOMPARE(labelWhileAsked, QStringLiteral("     Finished."));
    QCOMPARE(test.prompts->opened, QList<QUrl>{QUrl::fromLocalFile(out)});
    QVERIFY(window.canvas->isEnabled());
    QVERIFY(window.ui->listwidget_view->isEnabled());
    QVERIFY(window.ui->label_cutinfo->isHidden());
    QVERIFY(window.ui->progressBar_cut->isHidden());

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

void CutEndToEndTest::converterFailureOffersNothing()
{
    WindowUnderTest test;
    QVERIFY(installConverter());
    // A document that is no PDF at all, and an earlier result that must stay.
    const QString notPdf = test.path("notes.pdf");
    QFile notes(notPdf);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("just some notes\n");
    notes.close();
    const QString out = test.path("out.pdf");
    QFile earlier(out);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier result");
    earlier.close();

    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, notPdf, {portraitImage});
    test.prompts->saveAnswer = out;
    test.prompts->yesAnswer = true;
    window.on_action_Save_triggered();

    QTRY_COMPARE_WITH_TIMEOUT(test.prompts->warnings.size(), 1, 30000);
    QVERIFY2(test.prompts->warnings.first().contains(QStringLiteral("rendora: ")),
             qPrintable(test.prompts->warnings.first()));
    QVERIFY(test.prompts->questions.isEmpty());
    QVERIFY(test.prompts->opened.isEmpty());
    QVERIFY(window.canvas->isEnabled());
    QVERIFY(window.ui->progressBar_cut->isHidden());
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier result"));
}

void CutEndToEndTest::secondCutRefusedWhileOneRuns()
{
    WindowUnderTest test;
    QVERIFY(installConverter());
    const QString pdf = test.path("in.pdf");
    QVERIFY(writePdf(pdf, {{QSizeF(612, 792), {{"Only", {100, 400}}}}}));
    VidudIdiz &window = *test.window;
    CutPlanAccess::openPages(window, pdf, {portraitImage});
    test.prompts->saveAnswer = test.path("out.pdf");

    window.on_action_Save_triggered();
    const QByteArray plan = test.boxFile();
    // A second job now would rewrite box.txt under the running converter.
    drawVertical(window, 0.5f);
    window.on_action_Save_triggered();
    QCOMPARE(test.prompts->saveCaptions.size(), 1);
    QVERIFY(!window.statusBar()->currentMessage().isEmpty());
    QCOMPARE(test.boxFile(), plan);

    QTRY_COMPARE_WITH_TIMEOUT(test.prompts->questions.size(), 1, 30000);
    window.on_action_Save_triggered();
    QCOMPARE(test.prompts->saveCaptions.size(), 2);
}

QTEST_MAIN(CutEndToEndTest)
#include "tst_cutendtoend.moc"
