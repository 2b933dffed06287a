#include "cutsteps.h"

#include "core/workspace.h"

#include <QComboBox>

using namespace cutsteps;

// Trim Margins on Pages through the real window and the converter this tree
// builds: a book whose text sits further right on odd pages than on even
// ones, and a blank page, trimmed with one box for the odd pages and one for
// the even, then cut and read back; and the pages of a big book still
// rendering, trimmed or given suggested lines.
class TrimEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void oddAndEvenPagesKeepTheirWordsInBoxesOfTheirOwn();
    void pagesFarAheadOfTheRunAreRenderedFirst_data();
    void pagesFarAheadOfTheRunAreRenderedFirst();
};

void TrimEndToEndTest::oddAndEvenPagesKeepTheirWordsInBoxesOfTheirOwn()
{
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    QList<testpdf::Page> pages;
    QList<QStringList> words;
    for (int page = 1; page <= 4; ++page) {
        testpdf::Page text{portrait, {}, Qt::white};
        QStringList onPage;
        // The even pages' text is wider too, so that the two boxes differ in
        // size.
        const double left = (page % 2 ? 180 : 100) + 10 * page;
        const double indent = page % 2 ? 15 : 40;
        for (int line = 0; line < 12; ++line) {
            onPage.append(QStringLiteral("p%1l%2").arg(page).arg(line));
            text.words.append({onPage.last(), {left + indent * (line % 4), 150.0 + 30 * line}});
        }
        pages.append(text);
        words.append(onPage);
    }
    pages.append(testpdf::Page{portrait, {}, Qt::white});
    words.append(QStringList());
    STEP(openNewPdf(f, QStringLiteral("book.pdf"), pages));

    bool answered = false;
    QTimer::singleShot(0, f.window.get(), [&answered] {
        auto *dialog = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::mouseClick(dialog->ui->radioButton_all, Qt::LeftButton);
        dialog->ui->comboBox_all->setCurrentIndex(0);
        auto *sharing = dialog->findChild<QComboBox *>(QStringLiteral("comboBox_sharing"));
        if (sharing)
            sharing->setCurrentIndex(1);
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        answered = sharing != nullptr;
    });
    f.window->ui->actionTrim_Margins_on_Pages->trigger();
    QVERIFY(answered);

    const QString out = f.filePath(QStringLiteral("trimmed.pdf"));
    f.prompts->fileAnswers = {out};
    QTest::mouseClick(f.window->ui->pushButton_save, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.prompts->questions.size(), 1, cutTimeoutMs);
    QCOMPARE(f.prompts->warnings, QStringList());

    // One piece a page, with every word of its page.
    const QList<QStringList> cut = wordsByPage(out);
    QCOMPARE(cut.size(), words.size());
    for (int i = 0; i < cut.size(); ++i) {
        QStringList found = cut[i];
        found.sort();
        QStringList expected = words[i];
        expected.sort();
        QCOMPARE(found, expected);
    }
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(out);
    QVERIFY(document);
    QList<QSizeF> sizes;
    for (int i = 0; i < document->numPages(); ++i)
        sizes.append(document->page(i)->pageSizeF());
    QVERIFY(sizes[0].width() < 400 && sizes[0].height() < 500);
    QCOMPARE(sizes[0], sizes[2]);
    QCOMPARE(sizes[1], sizes[3]);
    QVERIFY(sizes[0] != sizes[1]);
    QCOMPARE(sizes[4], portrait);
}

// Trim Margins on Pages and Suggest Cut Lines on Pages while a big book
// still renders: the pages chosen that the run has not reached are asked of
// it first and waited for, instead of the action refusing until the run ends.
void TrimEndToEndTest::pagesFarAheadOfTheRunAreRenderedFirst_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("trim margins") << QStringLiteral("actionTrim_Margins_on_Pages");
    QTest::newRow("suggest cut lines") << QStringLiteral("actionSuggest_Cut_Lines_on_Pages");
}

void TrimEndToEndTest::pagesFarAheadOfTheRunAreRenderedFirst()
{
    QFETCH(QString, action);
    WindowHarness f(WindowHarness::Converter::Real);
    QVERIFY(f.isValid());
    // Pages of two columns set as a paper's, ragged on the right, which both
    // actions cut.
    constexpr int pageCount = 400;
    QList<testpdf::Page> pages;
    for (int n = 1; n <= pageCount; ++n) {
        testpdf::Page page{portrait, {}, Qt::white};
        for (int line = 0; line < 30; ++line) {
            for (const double x : {72.0, 300.0}) {
                QStringList words;
                for (int word = 0; word < 3; ++word)
                    words.append(QStringLiteral("word%1").arg(line * 3 + word)
                                 + QString((line * 31 + word * 17) % 4, QLatin1Char('x')));
                page.words.append({words.join(QLatin1Char(' ')), {x, 130.0 + 16 * line}});
            }
        }
        pages.append(page);
    }
    const QString pdf = f.filePath(QStringLiteral("book.pdf"));
    QVERIFY(testpdf::write(pdf, pages));
    f.openThroughDialog(pdf);
    const QColor placeholder(0xf2, 0xf2, 0xf2);
    QTRY_VERIFY_WITH_TIMEOUT(f.window->ui->label_pagenumber->text() == QStringLiteral("/%1").arg(pageCount)
                                 && f.window->canvas->palette().window().texture().toImage().pixelColor(2, 2)
                                        != placeholder,
                             60000);
    QVERIFY2(f.window->isOpening() && !QFile::exists(workspace::pageImagePath(390)),
             "the book was rendered before the test could reach ahead of it: make it longer");

    QTimer::singleShot(0, f.window.get(), [] {
        auto *dialog = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTest::mouseClick(dialog->ui->radioButton_custom, Qt::LeftButton);
        dialog->ui->lineEdit_pagranger_select->setText(QStringLiteral("390-400"));
        QTest::mouseClick(dialog->ui->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    f.window->findChild<QAction *>(action)->trigger();

    for (int page = 1; page <= pageCount; page += 97)
        QCOMPARE(f.window->cutPlan.page(page - 1).pieces.size() > 1, page >= 390);
    for (int page = 390; page <= 400; ++page)
        QVERIFY2(f.window->cutPlan.page(page - 1).pieces.size() > 1, qPrintable(QString::number(page)));
    QVERIFY2(f.window->isOpening(), "the run ended before the pages were cut: make the book longer");
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->isOpening(), 120000);
    QCOMPARE(f.prompts->warnings, QStringList());
}

QTEST_MAIN(TrimEndToEndTest)
#include "tst_trimendtoend.moc"
