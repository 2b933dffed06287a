/*
 * Checks the parsing of converter output against fixed standard-error texts, one data table of
 * inputs and expected texts per function. renderRemarks gathers a render run's remarks and
 * openingNotice tells them as one message. failureMessage turns an exit code plus standard error
 * into the text shown for a failed run, and cropRemarks lists a crop run's remarks one by one.
 */
#include "converter/converteroutput.h"

#include <QTest>

// What the editor makes of a converter run's standard error: the remarks of a
// render run told as one message, and the reason of a failed run.
class ConverterOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void openingNoticeTellsEveryRemarkOnce_data();
    void openingNoticeTellsEveryRemarkOnce();
    void failureMessageExplainsWhatTheLineDoesNot_data();
    void failureMessageExplainsWhatTheLineDoesNot();
    void cropRemarksAreAllTold_data();
    void cropRemarksAreAllTold();
};

// The expected notices list each unreadable page once, sorted, in one sentence. In "runs of
// pages", 5, 6 and 7 are told as "5 to 7" while 9 and 10 stay two entries. A single page takes
// "Page … is" instead of "Pages … are".
void ConverterOutputTest::openingNoticeTellsEveryRemarkOnce_data()
{
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("notCuttable");

    QTest::newRow("nothing to tell") << ""
                                     << ""
                                     << "";
    QTest::newRow("one page") << "rendora: warning: page 3 cannot be read\n"
                              << "Page 3 could not be read and is shown blank."
                              << "";
    QTest::newRow("two pages, out of order and twice")
        << "rendora: warning: page 24 cannot be read\nrendora: warning: page 16 cannot be read\n"
           "rendora: warning: page 24 cannot be read\n"
        << "Pages 16 and 24 could not be read and are shown blank."
        << "";
    QString many;
    for (int page : {3, 5, 6, 7, 9, 10})
        many += QStringLiteral("rendora: warning: page %1 cannot be read\n").arg(page);
    QTest::newRow("runs of pages") << many << "Pages 3, 5 to 7, 9 and 10 could not be read and are shown blank."
                                   << "";
    // A not-cuttable remark adds its own sentence after the blank pages, and notCuttable keeps
    // only the reason after the remark's colon.
    QTest::newRow("viewed but not cut, with a blank page")
        << "rendora: warning: page 2 cannot be read\n"
           "rendora: warning: the document can be viewed but not cut: it is password-protected\n"
        << "Page 2 could not be read and is shown blank.\n"
           "The document can be viewed but not cut: it is password-protected."
        << "it is password-protected";
    // The repaired-copy reason is quoted in parentheses inside the sentence, and this row leaves
    // notCuttable empty.
    QTest::newRow("shown from a repaired copy")
        << "rendora: warning: the document is shown from a repaired copy without its form fields: gave up "
           "reading a.pdf (no progress for 60 s)\n"
        << "Reading this document went wrong (gave up reading a.pdf (no progress for 60 s)), so it is shown "
           "from a repaired copy without its form fields."
        << "";
    // A line counts as a remark only with both the "rendora: " and "warning: " prefixes and a page
    // given as a number. Each of these lines lacks one of them, so the notice stays empty.
    QTest::newRow("other lines are no remarks")
        << "rendora: page 4 cannot be read\nwarning: page 5 cannot be read\nrendora: warning: page 6x cannot be read\n"
        << ""
        << "";
}

void ConverterOutputTest::openingNoticeTellsEveryRemarkOnce()
{
    QFETCH(QString, standardError);
    QFETCH(QString, notice);
    QFETCH(QString, notCuttable);
    // One renderRemarks result is checked two ways: through the notice text and through its
    // notCuttable field.
    const converter::RenderRemarks remarks = converter::renderRemarks(standardError);
    QCOMPARE(converter::openingNotice(remarks), notice);
    QCOMPARE(remarks.notCuttable, notCuttable);
}

void ConverterOutputTest::failureMessageExplainsWhatTheLineDoesNot_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<QString>("message");

    // In these rows the reason is the last line of standard error, and warning lines before it are
    // dropped. The rows with codes 6, 9 and 10 put an explanation first, and with nothing said the
    // message names the exit code.
    QTest::newRow("its reason as it is") << 4 << "rendora: damaged PDF: a.pdf\n"
                                         << "rendora: damaged PDF: a.pdf";
    QTest::newRow("the reason after remarks")
        << 8 << "rendora: warning: page 1 cannot be read\nrendora: cannot write b.pdf\n"
        << "rendora: cannot write b.pdf";
    QTest::newRow("stall watchdog")
        << 10 << "rendora: gave up reading a.pdf (no progress for 60 s)\n"
        << "The PDF library stopped making progress on this file, which is probably damaged, so the converter "
           "gave up.\nrendora: gave up reading a.pdf (no progress for 60 s)";
    QTest::newRow("a piece that does not fit")
        << 6 << "rendora: box file line 3: the piece has no area on page 1 (shown 612 × 792 points)\n"
        << "The pieces drawn do not fit the document as the converter reads it now. If the file has changed since "
           "it was opened, open it again.\nrendora: box file line 3: the piece has no area on page 1 (shown 612 × "
           "792 points)";
    // With an empty standard error, code 9 still gets its explanation, while code 7 gets only the
    // generic text naming the code.
    QTest::newRow("crash without a line") << 9 << ""
                                          << "The PDF library crashed on this file, which is probably damaged.";
    QTest::newRow("nothing said") << 7 << ""
                                  << "The converter failed with exit code 7.";
}

void ConverterOutputTest::failureMessageExplainsWhatTheLineDoesNot()
{
    QFETCH(int, exitCode);
    QFETCH(QString, standardError);
    QFETCH(QString, message);
    QCOMPARE(converter::failureMessage(exitCode, standardError), message);
}

void ConverterOutputTest::cropRemarksAreAllTold_data()
{
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<QStringList>("remarks");
    QTest::newRow("silent run") << "" << QStringList();
    // Every non-blank line becomes one remark, so the blank line between these two is skipped. The
    // "rendora: " and "warning: " prefixes are removed, the first letter is made a capital and a
    // full stop is added.
    QTest::newRow("a warning and a plain line")
        << "rendora: warning: the links of page 2 point nowhere\n\nrendora: encryption left off\n"
        << QStringList{"The links of page 2 point nowhere.", "Encryption left off."};
    // A line without those prefixes only loses its leading spaces. It already ends with a full
    // stop, and no second one is added.
    QTest::newRow("a library's own words") << "  WARNING: object 7 0: dictionary has duplicated key /Type.\n"
                                           << QStringList{"WARNING: object 7 0: dictionary has duplicated key /Type."};
}

void ConverterOutputTest::cropRemarksAreAllTold()
{
    QFETCH(QString, standardError);
    QFETCH(QStringList, remarks);
    QCOMPARE(converter::cropRemarks(standardError), remarks);
}

QTEST_MAIN(ConverterOutputTest)
#include "tst_converteroutput.moc"
