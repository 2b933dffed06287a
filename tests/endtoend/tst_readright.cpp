#include "cutsteps.h"
#include "testpdf.h"

#include <QComboBox>
#include <QDoubleSpinBox>

using namespace cutsteps;

// A right-to-left book through the real window and converter: a portrait
// cover and two-page spreads whose gutter drifts, cut at lines the editor
// suggests from the converter's words, read from the right, with the pieces
// overlapping a little at the cut.
class ReadRightTest : public QObject
{
    Q_OBJECT

private slots:
    void rightToLeftBookWithCover();
};

namespace {

const QSizeF spreadPoints(1224, 792);

// A page of text from `left` to `right` points across, its words named after
// the page and its line and of varied lengths, so that they line up in no
// column as real text does not.
QList<testpdf::Word> textPage(const QString &name, double left, double right)
{
    QList<testpdf::Word> words;
    for (int line = 0; line < 24; ++line) {
        const double y = 90 + line * 25;
        double x = left + (line * 17) % 40;
        for (int i = 0;; ++i) {
            const QString text
                = QStringLiteral("%1w%2").arg(name).arg(line) + QString((i * 7 + line * 3) % 6, QLatin1Char('x'));
            // DejaVu Sans at 12 pt is about 7.7 pt a letter.
            const double width = text.size() * 7.7;
            if (x + width > right)
                break;
            words.append({text, QPointF(x, y)});
            x += width + 8;
        }
    }
    return words;
}

// Every word's box lies within its page: no word was cut.
void expectWholeWords(Poppler::Page &page)
{
    const QRectF shown(QPointF(0, 0), page.pageSizeF());
    for (const auto &word : page.textList()) {
        const QRectF box = word->boundingBox();
        if (shown.contains(box.center()))
            QVERIFY2(shown.contains(box), qPrintable(word->text()));
    }
}

} // namespace

void ReadRightTest::rightToLeftBookWithCover()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    // Spread 1's gutter lies at 600 pt, spread 2's at 640 pt.
    STEP(openNewPdf(f, QStringLiteral("book.pdf"),
                    {{portrait, {{"Cover", {280, 400}}}},
                     {spreadPoints, textPage("Ap", 80, 540) + textPage("Bp", 660, 1150)},
                     {spreadPoints, textPage("Cp", 110, 580) + textPage("Dp", 700, 1170)}}));
    Ui::VidudIdiz *ui = f.window->ui;
    QTest::keyClick(ui->spinBox_pagenumber, Qt::Key_Up);

    // Suggest Cut Lines on all pages of the spread's size.
    STEP(onAllPages(
        f, [ui] { ui->actionSuggest_Cut_Lines_on_Pages->trigger(); }, true));

    ui->comboBox_order->setCurrentIndex(ui->comboBox_order->findText(QStringLiteral("Right to Left")));
    ui->doubleSpinBox_overlap->setValue(2);

    const QString out = f.filePath(QStringLiteral("book-cut.pdf"));
    f.prompts->fileAnswers = {out};
    QTest::mouseClick(ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());

    // The cover whole; then each spread's right half before its left half.
    const QList<QStringList> pages = wordsByPage(out);
    QVERIFY2(pages.size() == 5, fileContents(f.filePath(QStringLiteral("box.txt"))).constData());
    const QStringList bookPages{"Cover", "Bp", "Ap", "Dp", "Cp"};
    for (int i = 0; i < pages.size(); ++i) {
        QVERIFY(!pages[i].isEmpty());
        // Only the words of one page of the book on each piece.
        for (const QString &word : pages[i])
            QVERIFY2(word.startsWith(bookPages[i]), qPrintable(word));
    }

    // Each half reaches 2 mm (5.67 pt) past the cut; the halves of a
    // spread together are that much wider than the spread.
    std::unique_ptr<Poppler::Document> result = Poppler::Document::load(out);
    QVERIFY(result);
    QCOMPARE(result->page(0)->pageSizeF(), QSizeF(612, 792));
    for (int spread : {0, 1}) {
        std::unique_ptr<Poppler::Page> right = result->page(1 + 2 * spread);
        std::unique_ptr<Poppler::Page> left = result->page(2 + 2 * spread);
        const double together = right->pageSizeF().width() + left->pageSizeF().width();
        QVERIFY2(qAbs(together - (1224 + 2 * 5.669)) < 0.1, qPrintable(QString::number(together)));
        STEP(expectWholeWords(*right));
        STEP(expectWholeWords(*left));
    }
}

QTEST_MAIN(ReadRightTest)
#include "tst_readright.moc"
