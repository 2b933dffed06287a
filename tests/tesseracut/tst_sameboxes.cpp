// tessera-cut plans the cut the window plans: for the same lines on the same
// document, the box file the window's Cut and Save writes (through the real
// converter that opened the document) and the one tessera-cut would cut by
// are the same bytes, also where poppler alone numbers or sizes the pages
// otherwise.

#include "cropfixtures.h"
#include "cutsteps.h"
#include "handmadepdf.h"

#include "core/workspace.h"
#include "rendora/run/guardedrun.h"
#include "tesseracut/documentplan.h"

#include <QProcess>

#include <functional>

using namespace cutsteps;

namespace {

// tessera-cut's plan is made in this process, outside any watchdog.
class Unwatched : public ProgressReporter
{
public:
    void tick() override
    {
    }
};

// Writes the document at the path given; an empty string, or what went wrong.
using MakePdf = std::function<QString(const QString &path)>;

QStringList quarterWords(int page)
{
    return {QStringLiteral("p%1tl").arg(page), QStringLiteral("p%1tr").arg(page), QStringLiteral("p%1bl").arg(page),
            QStringLiteral("p%1br").arg(page)};
}

MakePdf quarterPdf(const QVector<PageSpec> &pages)
{
    return [pages](const QString &path) { return makeQuarterPdf(path, pages); };
}

} // namespace

Q_DECLARE_METATYPE(MakePdf)

class SameBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void windowAndCommandLinePlanTheSameBoxes_data();
    void windowAndCommandLinePlanTheSameBoxes();
    void savedPlanCutsAsTheWindow();
    void joinedPiecesCutAsTheWindow();
};

void SameBoxesTest::windowAndCommandLinePlanTheSameBoxes_data()
{
    QTest::addColumn<MakePdf>("make");
    QTest::addColumn<int>("pageCount");

    const QSizeF a4(595.276, 841.89); // 1241 x 1754 pixels, the last ones partly off the page
    QTest::newRow("plain") << quarterPdf({{portrait, 0, false, false, quarterWords(1)}}) << 1;
    QTest::newRow("turned") << quarterPdf({{portrait, 90, false, false, quarterWords(1)}}) << 1;
    QTest::newRow("offset") << quarterPdf({{a4, 0, true, false, quarterWords(1)}}) << 1;
    QTest::newRow("mixed sizes") << quarterPdf({{portrait, 0, false, false, quarterWords(1)},
                                                {a4, 270, false, false, quarterWords(2)},
                                                {QSizeF(1190.55, 841.89), 0, true, false, quarterWords(3)},
                                                {QSizeF(300.5, 450.25), 90, true, false, quarterWords(4)}})
                                 << 4;
    // Poppler passes over page 2, which is no page, and numbers page 3 in
    // its place; the window shows page 2 blank in page 1's size.
    QTest::newRow("one broken page") << MakePdf([](const QString &path) {
        const QByteArray pdf = handmadepdf::integerPage({"alpha", "beta", "gamma", "delta"},
                                                        {{1300, 650}, portrait, {900, 650}, portrait}, 2);
        return handmadepdf::write(path, pdf) ? QString() : QStringLiteral("cannot write %1").arg(path);
    }) << 4;
}

void SameBoxesTest::windowAndCommandLinePlanTheSameBoxes()
{
    QFETCH(MakePdf, make);
    QFETCH(int, pageCount);
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));
    QCOMPARE(make(pdf), QString());

    // The window: a line at half the width of page 1, applied to every page,
    // pieces overlapping by 5 mm; Cut and Save writes the box file before it
    // asks where to save, and the dialog is cancelled.
    f.open(pdf);
    QCOMPARE(f.window->ui->label_pagenumber->text(), QStringLiteral("/%1").arg(pageCount));
    STEP(drawVerticalAtHalf(f));
    STEP(applyToAllPages(f));
    f.window->ui->doubleSpinBox_overlap->setValue(5);
    f.prompts->fileAnswers.append(QString());
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QCOMPARE(f.prompts->saveDialogs.size(), 1);
    const QByteArray windowBoxes = fileContents(workspace::cropBoxPath());
    QCOMPARE(windowBoxes.count('\n'), 2 * pageCount);

    // tessera-cut IN OUT --vertical 50 --overlap 5
    CutOptions options;
    options.input = pdf;
    options.vertical = {50};
    options.overlapMillimetres = 5;
    Unwatched progress;
    QByteArray plannedBoxes;
    QCOMPARE(planDocument(
                 options, progress, [](int, int) {}, plannedBoxes),
             0);

    QCOMPARE(plannedBoxes, windowBoxes);
}

// A plan drawn in the window and saved from its File menu: tessera-cut --plan
// cuts the same document into the pieces the window cuts, and writes the
// same file.
void SameBoxesTest::savedPlanCutsAsTheWindow()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));
    const QSizeF a4(595.276, 841.89);
    QCOMPARE(makeQuarterPdf(pdf, {{portrait, 0, false, false, quarterWords(1)},
                                  {a4, 90, true, false, quarterWords(2)},
                                  {portrait, 0, false, false, quarterWords(3)}}),
             QString());
    f.open(pdf);

    // Page 1 halved with its left half left out; page 2 halved, read right to
    // left; page 3 whole; pieces overlapping by 2 mm.
    STEP(drawVerticalAtHalf(f));
    STEP(deletePieceAt(f, 0.25, 0.5));
    f.window->ui->spinBox_pagenumber->setValue(2);
    STEP(drawVerticalAtHalf(f));
    f.window->ui->comboBox_order->setCurrentIndex(2);
    f.window->ui->doubleSpinBox_overlap->setValue(2);
    const QString plan = f.filePath(QStringLiteral("in.tessera-plan.json"));
    f.prompts->fileAnswers.append(plan);
    f.window->ui->actionSave_Cut_Plan->trigger();
    QVERIFY(f.prompts->warnings.isEmpty());
    f.prompts->fileAnswers.append(QString());
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    const QByteArray windowBoxes = fileContents(workspace::cropBoxPath());
    QCOMPARE(windowBoxes.count('\n'), 1 + 2 + 1);

    // tessera-cut in.pdf OUT --plan in.tessera-plan.json
    CutOptions options;
    options.input = pdf;
    options.planPath = plan;
    Unwatched progress;
    QByteArray plannedBoxes;
    QCOMPARE(planDocument(
                 options, progress, [](int, int) {}, plannedBoxes),
             0);

    QCOMPARE(plannedBoxes, windowBoxes);

    // And the files written: the window's Cut and Save and the program.
    const QString windowCut = f.filePath(QStringLiteral("window.pdf"));
    f.prompts->fileAnswers.append(windowCut);
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size() + f.prompts->warnings.size(), 1, cutTimeoutMs);
    QVERIFY2(f.prompts->warnings.isEmpty(), qPrintable(f.prompts->warnings.join(QLatin1Char('\n'))));
    const QString programCut = f.filePath(QStringLiteral("tessera-cut.pdf"));
    QProcess program;
    program.start(QStringLiteral(TESSERA_BIN_DIR "/tessera-cut"), {pdf, programCut, QStringLiteral("--plan"), plan});
    QVERIFY(program.waitForFinished(cutTimeoutMs));
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QCOMPARE(fileContents(programCut), fileContents(windowCut));
}

// A two-column page whose top row is joined across both columns by the
// mouse, read in the order Vertical: the saved plan cuts it in tessera-cut as
// the window cuts it, the joined row one piece before the two columns.
void SameBoxesTest::joinedPiecesCutAsTheWindow()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    const QString pdf = f.filePath(QStringLiteral("in.pdf"));
    QCOMPARE(makeQuarterPdf(pdf, {{portrait, 0, false, false, quarterWords(1)}}), QString());
    f.open(pdf);

    f.window->canvas->replaceLines({-1.0f, 0.5f}, {-1.0f, 0.5f});
    STEP(joinPieces(f, 0.25, 0.25, 0.75, 0.25));
    f.window->ui->comboBox_order->setCurrentIndex(1);
    const QString plan = f.filePath(QStringLiteral("in.tessera-plan.json"));
    f.prompts->fileAnswers.append(plan);
    f.window->ui->actionSave_Cut_Plan->trigger();
    QVERIFY(f.prompts->warnings.isEmpty());
    const QString windowCut = f.filePath(QStringLiteral("window.pdf"));
    f.prompts->fileAnswers.append(windowCut);
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size() + f.prompts->warnings.size(), 1, cutTimeoutMs);
    QVERIFY2(f.prompts->warnings.isEmpty(), qPrintable(f.prompts->warnings.join(QLatin1Char('\n'))));
    const QByteArray windowBoxes = fileContents(workspace::cropBoxPath());
    QCOMPARE(windowBoxes.count('\n'), 3);

    CutOptions options;
    options.input = pdf;
    options.planPath = plan;
    Unwatched progress;
    QByteArray plannedBoxes;
    QCOMPARE(planDocument(
                 options, progress, [](int, int) {}, plannedBoxes),
             0);
    QCOMPARE(plannedBoxes, windowBoxes);

    // The top row whole, then the left column's piece, then the right one's.
    const QStringList words = quarterWords(1);
    QList<QStringList> pages = wordsByPage(windowCut);
    QCOMPARE(pages.size(), 3);
    pages[0].sort();
    QCOMPARE(pages, (QList<QStringList>{{words[0], words[1]}, {words[2]}, {words[3]}}));
}

QTEST_MAIN(SameBoxesTest)
#include "tst_sameboxes.moc"
