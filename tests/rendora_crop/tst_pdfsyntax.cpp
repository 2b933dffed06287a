/*
 * Runs the functions of pdfsyntax one at a time on short pieces of PDF text, with no file or QPDF
 * document behind them; each data row gives a text and the single result expected. valueEnd is
 * checked for where a value ends, stringBytes and nameOf for the bytes they decode, and strings
 * are also written back through literalStringText and read again. referenceOf, dictionaryEntries,
 * valueOf and isName are checked on references and dictionaries, referencesIn on the references a
 * value holds, and numberOf and numberText on numbers read and then written back.
 */
#include "rendora/pdf/pdfsyntax.h"

#include <QTest>

#include <limits>
#include <string>

// The PDF text reader on its own, on the text a damaged or forged file can
// hold: where a value ends, what a string, a name and a reference read as.
// A wrong end here copies half a value into the cut, or the rest of the file.
class PdfSyntaxTest : public QObject
{
    Q_OBJECT

private slots:
    void valueEnd_data();
    void valueEnd();
    void stringsAndNames_data();
    void stringsAndNames();
    void referencesAndDictionaries();
    void referencesIn_data();
    void referencesIn();
    void numbersRead_data();
    void numbersRead();
    void numbersWrittenBack_data();
    void numbersWrittenBack();
};

void PdfSyntaxTest::valueEnd_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("end"); // -1: no whole value

    // The end is one past the value: "(a\)b)" covers indexes 0 to 5, so the end is 6, and the
    // backslash keeps the first ")" inside the string.
    QTest::newRow("escaped parenthesis") << QByteArray("(a\\)b) /X") << 6;
    // Here the backslash escapes a backslash, so the first ")" closes the string: "(a\\)" is five
    // characters long, which gives an end of 5.
    QTest::newRow("escaped backslash before the end") << QByteArray("(a\\\\) x") << 5;
    QTest::newRow("nested parentheses") << QByteArray("(a(b)c) rest") << 7;
    QTest::newRow("string holding >>") << QByteArray("<< /A (x>>y) >> tail") << 15;
    // The ">>" after "%" is part of a comment that runs to the newline, so the value goes on to
    // the last ">>": 21 characters, the newline, then 7 more, 29 in all.
    QTest::newRow("comment holding >>") << QByteArray("<< /A 1 % >> not here\n/B 2 >>") << 29;
    QTest::newRow("string holding ]") << QByteArray("[1 0 R (])] z") << 11;
    QTest::newRow("hex string") << QByteArray("<41 42> x") << 7;
    QTest::newRow("reference") << QByteArray("12 0 R /Next") << 6;
    // Without R, "12 0" is two numbers, and the value is only the first of them, which ends at 2.
    QTest::newRow("number, not a reference") << QByteArray("12 0 /Next") << 2;
    QTest::newRow("name with #xx") << QByteArray("/A#20B rest") << 6;
    QTest::newRow("unterminated string") << QByteArray("(a\\)") << -1;
    QTest::newRow("unclosed dictionary") << QByteArray("<< /A [1 2 >>") << -1;
    QTest::newRow("stray closing delimiter") << QByteArray(") x") << -1;
    QTest::newRow("nothing") << QByteArray("   % only a comment") << -1;
    // The reader reads 50 levels and refuses 500, so its nesting limit lies somewhere from 50 up
    // to 499 levels.
    QTest::newRow("nested past any producer") << QByteArray(500, '[') + QByteArray(500, ']') << -1;
    QTest::newRow("nested as deep as producers go") << QByteArray(50, '[') + QByteArray(50, ']') << 100;
}

void PdfSyntaxTest::valueEnd()
{
    QFETCH(QByteArray, text);
    QFETCH(int, end);
    // Each row is read from offset 0, the first character of its text.
    const size_t found = pdfsyntax::valueEnd(std::string_view(text.constData(), size_t(text.size())), 0);
    // npos, meaning no whole value, is mapped to -1 so that it matches the column.
    QCOMPARE(found == std::string_view::npos ? -1 : int(found), end);
}

void PdfSyntaxTest::stringsAndNames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("isString"); // else a name
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("escaped parentheses") << QByteArray("(a\\)b\\(c)") << true << QByteArray("a)b(c");
    QTest::newRow("balanced parentheses") << QByteArray("(a(b)c)") << true << QByteArray("a(b)c");
    QTest::newRow("octal escape") << QByteArray("(\\101\\12)") << true << QByteArray("A\n");
    QTest::newRow("line continuation") << QByteArray("(a\\\nb)") << true << QByteArray("ab");
    // Blanks inside a hex string are skipped, and an odd last digit reads as if a 0 followed it,
    // as the expected bytes show.
    QTest::newRow("hex, odd digit count") << QByteArray("<41 4>") << true << QByteArray("A@");
    QTest::newRow("name with #20") << QByteArray("/A#20B") << false << QByteArray("A B");
    QTest::newRow("name with an escaped solidus") << QByteArray("/#2Fx") << false << QByteArray("/x");
    // A "#" that is not followed by two hex digits stays in the name as it stands.
    QTest::newRow("name with # but no hex") << QByteArray("/A#zz") << false << QByteArray("A#zz");
}

void PdfSyntaxTest::stringsAndNames()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isString);
    QFETCH(QByteArray, bytes);
    const std::string_view view(text.constData(), size_t(text.size()));
    // Strings go through stringBytes and names through nameOf; each gives no value when the text
    // does not read.
    const std::optional<std::string> read = isString ? pdfsyntax::stringBytes(view) : pdfsyntax::nameOf(view);
    QVERIFY(read.has_value());
    QCOMPARE(QByteArray::fromStdString(*read), bytes);
    // Written back and read again, a string gives the same bytes.
    if (isString) {
        // Whatever escaping literalStringText adds must read back to the same bytes, so "a)b(c"
        // comes back as "a)b(c". If the written text does not read, value_or gives a text no row
        // expects, and the compare fails instead of throwing.
        const std::string written = pdfsyntax::literalStringText(*read);
        QCOMPARE(QByteArray::fromStdString(pdfsyntax::stringBytes(written).value_or("(unreadable)")), bytes);
    }
}

void PdfSyntaxTest::referencesAndDictionaries()
{
    QCOMPARE(pdfsyntax::referenceOf("12 0 R"), std::optional<QPDFObjGen>(QPDFObjGen(12, 0)));
    // A reference needs the object number, the generation and R; two parts do not read as one.
    QVERIFY(!pdfsyntax::referenceOf("12 R"));
    // A negative object number is refused.
    QVERIFY(!pdfsyntax::referenceOf("-1 0 R"));
    // Inside a string, "12 0 R" is only text and not a reference.
    QVERIFY(!pdfsyntax::referenceOf("(12 0 R)"));

    const auto entries = pdfsyntax::dictionaryEntries("<< /Title (Part \\) one) /Next 7 0 R % /Fake 1\n/Count -3 >>");
    QVERIFY(entries.has_value());
    // Three entries remain: the comment hides "/Fake 1" up to the newline, and the escaped ")"
    // keeps the title a single value.
    QCOMPARE(entries->size(), size_t(3));
    // valueOf returns each value as its raw text, with escapes and delimiters kept.
    QCOMPARE(std::string(pdfsyntax::valueOf(*entries, "Title")), std::string("(Part \\) one)"));
    QCOMPARE(std::string(pdfsyntax::valueOf(*entries, "Next")), std::string("7 0 R"));
    QCOMPARE(std::string(pdfsyntax::valueOf(*entries, "Count")), std::string("-3"));
    // A key that is not in the dictionary gives an empty value.
    QVERIFY(pdfsyntax::valueOf(*entries, "Fake").empty());
    // The unterminated string swallows the closing ">>", so no dictionary reads.
    QVERIFY(!pdfsyntax::dictionaryEntries("<< /Title (open >>"));
    // Keys and names are compared decoded, whether escaped or not.
    const auto escaped = pdfsyntax::dictionaryEntries("<< /S /Go#54o /Sub#74ype/Link >>");
    QVERIFY(escaped.has_value());
    QVERIFY(pdfsyntax::isName(pdfsyntax::valueOf(*escaped, "S"), "GoTo"));
    // "/Sub#74ype/Link" has no blank before /Link: the solidus ends the key.
    QVERIFY(pdfsyntax::isName(pdfsyntax::valueOf(*escaped, "Subtype"), "Link"));
    // isName compares the decoded name, so the escaped spelling itself does not match.
    QVERIFY(!pdfsyntax::isName(pdfsyntax::valueOf(*escaped, "S"), "Go#54o"));
    // An array is not a dictionary and gives no entries.
    QVERIFY(!pdfsyntax::dictionaryEntries("[1 2]"));
}

// The references a copy of the objects a cut uses follows: one missed leaves
// a dangling reference in the cut, one read out of a string copies an object
// nothing uses.
void PdfSyntaxTest::referencesIn_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("references"); // "N G" each; "none" when the text does not read

    // References nested in arrays and dictionaries all count, and each keeps its generation: "5 1
    // R" gives "5 1".
    QTest::newRow("nested") << QByteArray("<</Kids[3 0 R 4 0 R]/A<</D[5 1 R/XYZ 0 0 null]>>>>") << "3 0, 4 0, 5 1";
    // "(6 0 R)" and "<36>" are strings, and "8 0 R" follows "%" in a comment, so only 7, 9 and 10
    // are references.
    QTest::newRow("in strings and comments")
        << QByteArray("[(6 0 R) <36> 7 0 R % 8 0 R\n 9 0 R]\n10 0 R") << "7 0, 9 0, 10 0";
    // Runs of numbers with no R after them give nothing, and neither does "12 0 /R", where R is a
    // name.
    QTest::newRow("numbers that are no reference") << QByteArray("[1 0 0 1 0 0] /R 12 0 /R") << "";
    QTest::newRow("a name after the numbers") << QByteArray("[12 0 /R 13 0 R]") << "13 0";
    // "(a\\)" ends at its ")" because the backslash is itself escaped; "15 0 R" lies inside the
    // next string, whose "\)" does not close it.
    QTest::newRow("escaped parenthesis in a string")
        << QByteArray("(a\\\\) 14 0 R (b\\)c 15 0 R) 16 0 R") << "14 0, 16 0";
    // A text that does not read gives no list at all, which is kept apart from an empty list:
    // "none" against "".
    QTest::newRow("a string that does not end") << QByteArray("[17 0 R (open") << "none";
}

void PdfSyntaxTest::referencesIn()
{
    QFETCH(QByteArray, text);
    const auto found = pdfsyntax::referencesIn(std::string_view(text.constData(), size_t(text.size())));
    QStringList references;
    // When nothing reads, the loop runs over an empty vector, and the "none" is chosen below.
    for (const QPDFObjGen &id : found ? *found : std::vector<QPDFObjGen>())
        references.append(QStringLiteral("%1 %2").arg(id.getObj()).arg(id.getGen()));
    QTEST(found ? references.join(QStringLiteral(", ")) : QStringLiteral("none"), "references");
}

// Numbers as they read: most take a short way (a plain decimal of a few
// digits), which must give the very double the long way gives.
void PdfSyntaxTest::numbersRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");

    QTest::newRow("a rectangle's corner") << QByteArray("225.593") << true << 225.593;
    // 0.1 has no exact double, so any rounding step that differs from the correctly rounded one
    // shows up here.
    QTest::newRow("a tenth, not a multiple of it") << QByteArray("0.1") << true << 0.1;
    QTest::newRow("negative, blanks around") << QByteArray(" -841.89\n") << true << -841.89;
    QTest::newRow("plus sign") << QByteArray("+3") << true << 3.0;
    QTest::newRow("point first") << QByteArray("-.5") << true << -0.5;
    QTest::newRow("point last") << QByteArray("5.") << true << 5.0;
    // A double holds every decimal of 15 significant digits, but not always one of 16; this row
    // and the next sit on either side of that.
    QTest::newRow("15 digits") << QByteArray("1234567890.12345") << true << 1234567890.12345;
    QTest::newRow("16 digits") << QByteArray("12345678901.23456") << true << 12345678901.23456;
    // Leading zeros must not count toward any digit limit: 0.25 has to come out exactly.
    QTest::newRow("leading zeros past 15 digits") << QByteArray("0000000000000000.25") << true << 0.25;
    // PDF numbers are plain decimals, so a second point, a lone point or sign, a keyword, "inf"
    // and an exponent all read as no number.
    QTest::newRow("two points") << QByteArray("1.5.5") << false << 0.0;
    QTest::newRow("a point alone") << QByteArray(".") << false << 0.0;
    QTest::newRow("a sign alone") << QByteArray("-") << false << 0.0;
    QTest::newRow("null") << QByteArray("null") << false << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << false << 0.0;
    QTest::newRow("exponent") << QByteArray("1e5") << false << 0.0;
}

void PdfSyntaxTest::numbersRead()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, reads);
    QFETCH(double, value);
    // The text is passed whole, blanks and newline included, so numberOf must skip them itself.
    const std::optional<double> read = pdfsyntax::numberOf(text.toStdString());
    QCOMPARE(read.has_value(), reads);
    // Exactly: QCOMPARE's fuzzy compare of doubles would pass a rounding off
    // by one.
    if (reads)
        QVERIFY2(*read == value, qPrintable(QString::number(*read, 'g', 17)));
}

void PdfSyntaxTest::numbersWrittenBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("written"); // the value the written text reads as

    QTest::newRow("fraction") << QByteArray("-12.25") << -12.25;
    // numberText keeps at most four decimals and rounds, so 0.123456 is written as 0.1235.
    QTest::newRow("past four decimals") << QByteArray("0.123456") << 0.1235;
    // 0.00004 rounds away below the fourth decimal, and what is written reads as 0.
    QTest::newRow("below the last decimal") << QByteArray("0.00004") << 0.0;
    // On both sides of the fast path named by these rows, the half must come back exactly.
    QTest::newRow("just inside the fast path") << QByteArray("123456789012.5") << 123456789012.5;
    QTest::newRow("just past the fast path") << QByteArray("900000000000.5") << 900000000000.5;
    // Longer than the 64 characters a fixed buffer held: the digits were cut.
    QTest::newRow("75 digits") << QByteArray(75, '3') << std::stod(std::string(75, '3'));
    // The largest double in 'f' form is over 300 digits long, and numberText must write it whole,
    // sign included.
    QTest::newRow("the largest double, negative")
        << "-" + QByteArray::number(std::numeric_limits<double>::max(), 'f', 0) << -std::numeric_limits<double>::max();
}

void PdfSyntaxTest::numbersWrittenBack()
{
    QFETCH(QByteArray, text);
    QFETCH(double, written);
    const std::optional<double> read = pdfsyntax::numberOf(text.toStdString());
    QVERIFY(read.has_value());
    const std::string numberText = pdfsyntax::numberText(*read);
    // Read, written and read again; the compare is made on optionals, so a written text that does
    // not read fails too.
    QCOMPARE(pdfsyntax::numberOf(numberText), std::optional<double>(written));
}

// No application object is needed: only functions that take text and return values run here.
QTEST_APPLESS_MAIN(PdfSyntaxTest)
#include "tst_pdfsyntax.moc"
