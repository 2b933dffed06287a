// Margins trimmed to what a page shows: a small document laid out by the
// test (a typeset page, a scan, a picture running off the page, a blank
// page, a scan with a speck against its text, a pale drawing), trimmed page by page and with
// shared boxes.

#include "cutting/cutplan.h"
#include "cutting/overlap.h"
#include "cutting/savedplan.h"
#include "cutting/trimming.h"
#include "textblocks.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(trimming::Sharing)

namespace {

const QSize letter(1275, 1650);
constexpr double keptMillimetres = 2;

struct TestPage
{
    QString name;
    QVector<QRectF> words; // the text layer; a scan has none
    QImage image;          // what the converter renders
    QImage ink;            // the same without dust: what must stay on the page
};

QImage paper(QColor colour = Qt::white)
{
    QImage image(letter, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TestPage typeset()
{
    QVector<QRectF> words = textblocks::block(QRect(190, 210, 880, 1180));
    words.append(QRectF(620, 1500, 30, 18)); // the page number
    QImage image = paper();
    QPainter painter(&image);
    for (const QRectF &word : words)
        painter.fillRect(word, Qt::black);
    return {QStringLiteral("typeset"), words, image, image};
}

TestPage scanned()
{
    // Dark text on grey paper, and specks of dust all over it.
    QImage clean = paper(QColor(236, 236, 236));
    {
        QPainter painter(&clean);
        for (const QRectF &word : textblocks::block(QRect(140, 160, 960, 1300)))
            painter.fillRect(word.adjusted(0, 4, 0, 0), QColor(20, 20, 20));
    }
    QImage dusty = clean;
    QPainter painter(&dusty);
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect((i * 397) % letter.width(), (i * 631) % letter.height(), 2, 2), Qt::black);
    return {QStringLiteral("scanned"), {}, dusty, clean};
}

TestPage speckAgainstTheText()
{
    // A speck of dust just right of the longest line, joined to its last
    // word by the pale blur of both, as a scanner leaves them.
    QImage clean = paper(QColor(236, 236, 236));
    const QVector<QRectF> words = textblocks::block(QRect(140, 160, 960, 1300));
    const QRectF last = *std::max_element(words.begin(), words.end(),
                                          [](const QRectF &a, const QRectF &b) { return a.right() < b.right(); });
    {
        QPainter painter(&clean);
        for (const QRectF &word : words)
            painter.fillRect(word, QColor(20, 20, 20));
    }
    QImage dusty = clean;
    QPainter painter(&dusty);
    const int y = int(last.center().y());
    painter.fillRect(QRectF(last.right(), y - 2, 7, 5), QColor(170, 170, 170));
    painter.fillRect(QRectF(last.right() + 2, y - 1, 3, 3), QColor(25, 25, 25));
    return {QStringLiteral("speck against the text"), {}, dusty, clean};
}

TestPage bleedingPicture()
{
    // The picture runs off the page's left and bottom edges.
    QVector<QRectF> words = textblocks::block(QRect(300, 180, 800, 700));
    QImage image = paper();
    QPainter painter(&image);
    painter.fillRect(QRect(-40, 1000, 900, 700), QColor(60, 90, 150));
    for (const QRectF &word : words)
        painter.fillRect(word, Qt::black);
    return {QStringLiteral("picture off the edge"), words, image, image};
}

TestPage paleDrawing()
{
    // A light blue drawing above the text, its outline pale all round but
    // for the black line that points at it.
    QVector<QRectF> words = textblocks::block(QRect(200, 500, 850, 700));
    QImage image = paper();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 190, 225), 3));
    painter.setBrush(QColor(205, 218, 245));
    painter.drawEllipse(QRectF(450, 220, 300, 120));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(700, 300), QPointF(900, 420));
    for (const QRectF &word : words)
        painter.fillRect(word, Qt::black);
    return {QStringLiteral("pale drawing"), words, image, image};
}

TestPage blank()
{
    return {QStringLiteral("blank"), {}, paper(), paper()};
}

// The smallest rectangle holding a page's words and every pixel of its ink:
// whatever some colour of is well darker than the paper.
QRectF contentOf(const TestPage &page)
{
    QRectF content;
    for (const QRectF &word : page.words)
        content |= word;
    for (int y = 0; y < page.ink.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(page.ink.constScanLine(y));
        for (int x = 0; x < page.ink.width(); ++x) {
            if (std::min({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) < 192)
                content |= QRectF(x, y, 1, 1);
        }
    }
    return content;
}

QString describe(const QRectF &rect)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(rect.left()).arg(rect.top()).arg(rect.right()).arg(rect.bottom());
}

// The pieces a page keeps, in page-image pixels.
QVector<QRectF> keptPieces(const PageLayout &layout)
{
    QVector<QRectF> kept;
    for (const Piece &piece : layout.pieces) {
        if (!piece.deleted)
            kept.append(piece.rect);
    }
    return kept;
}

} // namespace

class TrimTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPageKeepsItsContentAndLittleElse_data();
    void everyPageKeepsItsContentAndLittleElse();
    void theLinesAndThePiecesLeftOut_data();
    void theLinesAndThePiecesLeftOut();
};

void TrimTest::everyPageKeepsItsContentAndLittleElse_data()
{
    QTest::addColumn<trimming::Sharing>("sharing");
    QTest::newRow("each page its own box") << trimming::Sharing::EachPage;
    QTest::newRow("one box for odd pages, one for even") << trimming::Sharing::OddAndEvenPages;
    QTest::newRow("one box for all pages") << trimming::Sharing::AllPages;
}

void TrimTest::everyPageKeepsItsContentAndLittleElse()
{
    QFETCH(trimming::Sharing, sharing);
    const QVector<TestPage> document
        = {typeset(), scanned(), bleedingPicture(), blank(), speckAgainstTheText(), paleDrawing()};
    const QVector<int> pages = {1, 2, 3, 4, 5, 6};
    QVector<QRectF> content;
    for (const TestPage &page : document)
        content.append(trimming::contentBox(page.words, page.image, letter));
    const QVector<QRectF> boxes = trimming::sharedBoxes(pages, content, sharing);
    const double margin = overlap::toImagePixels(keptMillimetres);
    const double slack = overlap::toImagePixels(1);
    const QSizeF marginFraction(margin / letter.width(), margin / letter.height());

    QVector<QRectF> keptOfSet[2];
    for (int i = 0; i < document.size(); ++i) {
        const TestPage &page = document[i];
        const PageLayout layout
            = savedplan::layoutOf(trimming::trimmedPage(boxes[i], marginFraction), pieces::Order::RowByRow, letter);
        const QVector<QRectF> kept = keptPieces(layout);
        QCOMPARE(kept.size(), 1);
        if (page.name == QLatin1String("blank")) {
            QVERIFY(boxes[i].isNull());
            QCOMPARE(layout.pieces.size(), 1);
            QCOMPARE(kept[0], QRectF(QPointF(0, 0), QSizeF(letter)));
            continue;
        }
        const QRectF piece = kept[0];
        const QRectF truth = contentOf(page);
        QVERIFY2(piece.contains(truth), qPrintable(page.name));
        for (const QRectF &word : page.words)
            QVERIFY(piece.contains(word));
        if (sharing == trimming::Sharing::EachPage) {
            // No more than the kept margin and a millimetre on any side,
            // where the page reaches so far.
            const QRectF most = truth.adjusted(-margin - slack, -margin - slack, margin + slack, margin + slack)
                                    .intersected(QRectF(QPointF(0, 0), QSizeF(letter)));
            QVERIFY2(most.contains(piece),
                     qPrintable(QStringLiteral("%1: the piece %2 reaches past the content and margin %3")
                                    .arg(page.name, describe(piece), describe(most))));
        }
        const int set = sharing == trimming::Sharing::OddAndEvenPages && pages[i] % 2 == 0 ? 1 : 0;
        keptOfSet[set].append(piece);
    }
    if (sharing == trimming::Sharing::EachPage)
        return;
    for (const QVector<QRectF> &set : keptOfSet) {
        for (const QRectF &piece : set)
            QCOMPARE(piece, set.first());
    }
}

void TrimTest::theLinesAndThePiecesLeftOut_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QVector<float>>("vertical");
    QTest::addColumn<QVector<float>>("horizontal");
    QTest::addColumn<QVector<QPoint>>("deleted");

    // The margin kept is 0.05 of the width and 0.1 of the height.
    QTest::newRow("in the middle") << QRectF(0.25, 0.25, 0.5, 0.5) << QVector<float>{0.2f, 0.8f}
                                   << QVector<float>{0.15f, 0.85f}
                                   << QVector<QPoint>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};
    QTest::newRow("off the left and bottom edges") << QRectF(0.02, 0.3, 0.5, 0.65) << QVector<float>{0.57f}
                                                   << QVector<float>{0.2f} << QVector<QPoint>{{1, 1}, {2, 1}, {2, 2}};
    QTest::newRow("the whole page") << QRectF(0, 0, 1, 1) << QVector<float>{} << QVector<float>{} << QVector<QPoint>{};
    QTest::newRow("nothing on the page") << QRectF() << QVector<float>{} << QVector<float>{} << QVector<QPoint>{};
}

void TrimTest::theLinesAndThePiecesLeftOut()
{
    QFETCH(QRectF, box);
    QFETCH(QVector<float>, vertical);
    QFETCH(QVector<float>, horizontal);
    QFETCH(QVector<QPoint>, deleted);
    const SavedPage page = trimming::trimmedPage(box, QSizeF(0.05, 0.1));
    QCOMPARE(page.vertical.size(), vertical.size());
    for (int i = 0; i < vertical.size(); ++i)
        QVERIFY(qAbs(page.vertical[i] - vertical[i]) < 1e-6);
    QCOMPARE(page.horizontal.size(), horizontal.size());
    for (int i = 0; i < horizontal.size(); ++i)
        QVERIFY(qAbs(page.horizontal[i] - horizontal[i]) < 1e-6);
    QCOMPARE(page.deleted, deleted);
}

QTEST_MAIN(TrimTest)
#include "tst_trim.moc"
