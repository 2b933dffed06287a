#include "cutsteps.h"

#include <QStatusBar>

using namespace cutsteps;

// Drawn work is never lost unasked: opening another document or closing the
// window asks first while cut lines or deleted pieces are on the pages that
// no Cut and Save has written, and a cut written over the open document
// opens it again, so that the next cut reads what the window shows.
class DrawnWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void discardQuestion_data();
    void discardQuestion();
    void cutAgainAfterSavingOverTheDocument();
};

namespace {

const QList<testpdf::Page> kThesis{{portrait, {{"Left", {100, 400}}, {"Right", {400, 400}}}}};
const QList<testpdf::Page> kOther{{landscape, {{"Other", {100, 100}}}}, {landscape, {{"More", {100, 100}}}}};
const QString kQuestion = QStringLiteral("Quillon Tessera|Discard the cut lines drawn on thesis.pdf?");

void cutAndSave(WindowHarness &f, const QString &out)
{
    const int questions = f.prompts->questions.size();
    f.prompts->fileAnswers = {out};
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), questions + 1, cutTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->ui->progressBar_cut->isHidden(), cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());
}

} // namespace

void DrawnWorkTest::discardQuestion_data()
{
    QTest::addColumn<QString>("work"); // what the user did on thesis.pdf
    QTest::addColumn<QString>("then"); // "open", "drop" or "close"
    QTest::addColumn<bool>("discard"); // the answer, when asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goesAhead"); // the other document opens, the window closes

    QTest::newRow("nothing drawn, open") << "nothing"
                                         << "open" << false << false << true;
    QTest::newRow("lines cleared, close") << "cleared"
                                          << "close" << false << false << true;
    QTest::newRow("line drawn, open, cancel") << "line"
                                              << "open" << false << true << false;
    QTest::newRow("line drawn, open, discard") << "line"
                                               << "open" << true << true << true;
    QTest::newRow("line drawn, drop, cancel") << "line"
                                              << "drop" << false << true << false;
    QTest::newRow("line drawn, close, cancel") << "line"
                                               << "close" << false << true << false;
    QTest::newRow("line drawn, close, discard") << "line"
                                                << "close" << true << true << true;
    QTest::newRow("piece deleted, close, cancel") << "deleted"
                                                  << "close" << false << true << false;
    QTest::newRow("line drawn and cut, close") << "saved"
                                               << "close" << false << false << true;
    QTest::newRow("cut, then another line, close") << "saved then line"
                                                   << "close" << false << true << false;
}

void DrawnWorkTest::discardQuestion()
{
    QFETCH(QString, work);
    QFETCH(QString, then);
    QFETCH(bool, discard);
    QFETCH(bool, asked);
    QFETCH(bool, goesAhead);
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(openNewPdf(f, QStringLiteral("thesis.pdf"), kThesis));
    QVERIFY(testpdf::write(f.filePath(QStringLiteral("other.pdf")), kOther));
    const QString thesis = f.filePath(QStringLiteral("thesis.pdf"));
    labeldraw *canvas = f.window->canvas;

    if (work != QStringLiteral("nothing"))
        STEP(drawVerticalAtHalf(f));
    if (work == QStringLiteral("cleared")) {
        QTest::mouseClick(f.window->ui->pushButton_clear, Qt::LeftButton);
        QTRY_COMPARE(canvas->pieces.size(), 1);
    } else if (work == QStringLiteral("deleted")) {
        STEP(deletePieceAt(f, 0.25, 0.5));
    } else if (work.startsWith(QStringLiteral("saved"))) {
        STEP(cutAndSave(f, f.filePath(QStringLiteral("halves.pdf"))));
        if (work.endsWith(QStringLiteral("line"))) {
            canvas->addVerHor(1, 0);
            QTRY_COMPARE(canvas->pieces.size(), 4);
        }
    }

    f.prompts->discardAnswer = discard;
    if (then == QStringLiteral("open"))
        f.open(f.filePath(QStringLiteral("other.pdf")));
    else if (then == QStringLiteral("drop"))
        f.window->openDropped(f.filePath(QStringLiteral("other.pdf")));
    else
        f.window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->isOpening(), cutTimeoutMs);

    QCOMPARE(f.prompts->discardQuestions, asked ? QStringList{kQuestion} : QStringList());
    if (then == QStringLiteral("close")) {
        QCOMPARE(f.window->isVisible(), !goesAhead);
        return;
    }
    const QString shown = goesAhead ? f.filePath(QStringLiteral("other.pdf")) : thesis;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Quillon Tessera - ") + shown);
    QCOMPARE(f.window->ui->label_pagenumber->text(), goesAhead ? QStringLiteral("/2") : QStringLiteral("/1"));
    // Kept work is still on the page.
    if (!goesAhead && work == QStringLiteral("line"))
        QCOMPARE(canvas->pieces.size(), 2);
}

// Cut and Save over the open document writes its halves into it: the window
// opens the file again, so that a second cut reads the halves with their own
// (empty) plan, not the whole pages' plan.
void DrawnWorkTest::cutAgainAfterSavingOverTheDocument()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    STEP(openNewPdf(f, QStringLiteral("thesis.pdf"), kThesis));
    const QString thesis = f.filePath(QStringLiteral("thesis.pdf"));
    STEP(drawVerticalAtHalf(f));
    STEP(cutAndSave(f, thesis));
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->isOpening(), cutTimeoutMs);

    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/2"));
    QCOMPARE(f.window->statusBar()->currentMessage(),
             QStringLiteral("thesis.pdf now holds the cut pieces: it is open again as they are."));
    QCOMPARE(f.window->canvas->pieces.size(), 1);
    QCOMPARE(f.prompts->discardQuestions, QStringList());

    STEP(cutAndSave(f, f.filePath(QStringLiteral("x.pdf"))));
    QCOMPARE(wordsByPage(f.filePath(QStringLiteral("x.pdf"))),
             (QList<QStringList>{{QStringLiteral("Left")}, {QStringLiteral("Right")}}));
}

QTEST_MAIN(DrawnWorkTest)
#include "tst_drawnwork.moc"
