// Cut lines suggested from a page's words or, for a scan, from its image:
// small pages laid out by the test, whose gaps it knows.

#include "core/pagewords.h"
#include "cutting/linesuggestion.h"
#include "textblocks.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using Boxes = QVector<QRectF>;
using Cells = QVector<QRect>;
// Where a line may go, in page-image pixels: one stretch per expected line.
using Gaps = QVector<QPair<double, double>>;

namespace {

const QSize portrait(1275, 1650);
const QSize spread(2550, 1650);
using textblocks::lineHeight;

// The same words as ink on a scanned page: black on a slightly grey paper,
// with a darker shadow where the page bends into the binding and a few specks.
QImage scanOf(const Boxes &words, QSize size, int binding = -1)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    if (binding >= 0) {
        QLinearGradient shadow(binding - 60, 0, binding + 60, 0);
        shadow.setColorAt(0, QColor(236, 236, 236));
        shadow.setColorAt(0.5, QColor(170, 170, 170));
        shadow.setColorAt(1, QColor(236, 236, 236));
        painter.fillRect(QRect(binding - 60, 0, 120, size.height()), shadow);
    }
    for (const QRectF &word : words)
        painter.fillRect(word.adjusted(0, 4, 0, 0), QColor(20, 20, 20));
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect((i * 397) % size.width(), (i * 631) % size.height(), 2, 2), Qt::black);
    return image;
}

// A page image of the words in black and of pictures: framed, filled grey,
// a shape in the middle of each.
QImage pictured(const Boxes &words, QSize size, const QList<QRect> &pictures)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRect &picture : pictures) {
        painter.fillRect(picture, QColor(200, 200, 200));
        painter.setPen(QPen(Qt::black, 4));
        painter.drawRect(picture);
        painter.setBrush(QColor(90, 90, 90));
        painter.drawEllipse(picture.center(), picture.width() / 5, picture.height() / 5);
    }
    for (const QRectF &word : words)
        painter.fillRect(word, Qt::black);
    return image;
}

// A page image of the words in black and of a figure drawn in thin lines, as
// LaTeX frames one: its frame, a circle near its left side and a short
// stroke rising from the middle of the page, and nothing else inside.
QImage framedFigure(const Boxes &words, QSize size, const QRect &frame)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(frame);
    painter.drawEllipse(QPoint(frame.left() + 60, frame.bottom() - 60), 40, 40);
    const int middle = size.width() / 2;
    painter.drawLine(middle, frame.bottom() - 80, middle + 90, frame.top() + 60);
    for (const QRectF &word : words)
        painter.fillRect(word, Qt::black);
    return image;
}

// A comic's spread as the converter renders one: on each page three rows
// of two panels, pale inside, with a coloured shape and a balloon of two
// words in each; the rows and their splits differ from page to page. The
// words go to `words`.
QImage comicSpread(Boxes *words)
{
    QImage image(spread, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(150.0 / 72, 150.0 / 72);
    const double heights[2][3] = {{220, 260, 230}, {300, 180, 240}};
    const double splits[2][3] = {{0.45, 0.55, 0.48}, {0.42, 0.58, 0.5}};
    for (int side = 0; side < 2; ++side) {
        const double left = side == 0 ? 52 : 648;
        double top = side == 0 ? 40 : 60;
        for (int row = 0; row < 3; ++row) {
            const double split = 524 * splits[side][row];
            const double height = heights[side][row];
            for (const QRectF &panel :
                 {QRectF(left, top, split - 8, height), QRectF(left + split + 8, top, 524 - split - 8, height)}) {
                painter.setPen(QPen(Qt::black, 3));
                painter.setBrush(QColor(235, 235, 235));
                painter.drawRect(panel);
                painter.setBrush(QColor::fromHsv(60 * row + 100 * side, 90, 200));
                painter.drawEllipse(panel.center() + QPointF(10, 20), panel.width() / 4, panel.height() / 4);
                const QRectF balloon(panel.left() + 12, panel.top() + 12, 120, 40);
                painter.setBrush(Qt::white);
                painter.setPen(QPen(Qt::black, 1.5));
                painter.drawEllipse(balloon);
                for (const QRectF &word : {QRectF(balloon.left() + 18, balloon.top() + 8, 60, 9),
                                           QRectF(balloon.left() + 18, balloon.top() + 22, 35, 9)}) {
                    painter.fillRect(word, Qt::black);
                    words->append(QRectF(word.topLeft() * 150 / 72, word.size() * 150 / 72));
                }
            }
            top += height + 16;
        }
    }
    return image;
}

// Columns whose lines stop standing level near the foot, so that each strip
// of rows there holds both, and a line of code in the left one that runs
// long into the gutter, nearly to the right column at 665: the columns still
// read apart, the gutter's line passing between the end of that line and
// the right column.
Boxes overrunColumns()
{
    Boxes words = textblocks::block(QRect(150, 150, 460, 1350));
    words.removeIf([](const QRectF &word) { return word.top() == 1350 && word.left() >= 380; });
    words += QRectF(380, 1350, 272, textblocks::lineHeight);
    return words + textblocks::block(QRect(665, 150, 460, 1100)) + textblocks::block(QRect(665, 1262, 460, 238));
}

// Whether a line at `fraction` of `extent` runs through one of the words.
bool crossesAWord(const Boxes &words, float fraction, double extent, bool vertical)
{
    const double at = fraction * extent;
    for (const QRectF &word : words) {
        const double from = vertical ? word.left() : word.top();
        const double to = vertical ? word.right() : word.bottom();
        if (at >= from && at <= to)
            return true;
    }
    return false;
}

// The words a vertical line parts into two pieces: those outside the rows
// of the grid joined across it, where it cuts nothing.
Boxes partedByVerticalLines(const Boxes &words, const linesuggestion::Lines &lines, QSize size)
{
    QVector<double> rowEdges{0};
    for (float y : lines.horizontal)
        rowEdges.append(y * size.height());
    rowEdges.append(size.height());
    Boxes parted;
    for (const QRectF &word : words) {
        const bool joined = std::any_of(lines.joined.begin(), lines.joined.end(), [&](const QRect &cells) {
            return word.center().y() > rowEdges[cells.top() - 1] && word.center().y() < rowEdges[cells.bottom()];
        });
        if (!joined)
            parted.append(word);
    }
    return parted;
}

void expectIn(const QVector<float> &fractions, double extent, const Gaps &gaps)
{
    QCOMPARE(fractions.size(), gaps.size());
    for (int i = 0; i < gaps.size(); ++i) {
        const double at = fractions[i] * extent;
        QVERIFY2(at > gaps[i].first && at < gaps[i].second,
                 qPrintable(QStringLiteral("line %1 at %2, not within %3 .. %4")
                                .arg(i)
                                .arg(at)
                                .arg(gaps[i].first)
                                .arg(gaps[i].second)));
    }
}

} // namespace

class SuggestTest : public QObject
{
    Q_OBJECT

private slots:
    void fromWords_data();
    void fromWords();
    void aLineRunOnIsCrossedAtItsEnd_data();
    void aLineRunOnIsCrossedAtItsEnd();
    void aLinePassesBesideAPageNumberAsWideAsTheGutter();
    void fromScans_data();
    void fromScans();
    void orderOfTheSuggestedPage_data();
    void orderOfTheSuggestedPage();
    void aWatermarkIsNoWord_data();
    void aWatermarkIsNoWord();
    void wordsAsTheConverterWritesThem();
};

void SuggestTest::fromWords_data()
{
    QTest::addColumn<Boxes>("words");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage>("image");
    QTest::addColumn<Gaps>("vertical");
    QTest::addColumn<Gaps>("horizontal");
    QTest::addColumn<Cells>("joined");
    // Most rows have no image: the words alone are measured.
    const QImage none;

    const Boxes left = textblocks::block(QRect(150, 150, 460, 1350));
    const Boxes right = textblocks::block(QRect(665, 150, 460, 1350));
    QTest::newRow("two columns") << left + right << portrait << none << Gaps{{610, 665}} << Gaps{} << Cells{};
    QTest::newRow("a spread") << textblocks::block(QRect(200, 150, 900, 1350))
                                     + textblocks::block(QRect(1450, 150, 900, 1350))
                              << spread << none << Gaps{{1100, 1450}} << Gaps{} << Cells{};
    QTest::newRow("one column: no gutter")
        << textblocks::block(QRect(150, 150, 975, 1350)) << portrait << none << Gaps{} << Gaps{} << Cells{};
    QTest::newRow("three columns") << textblocks::block(QRect(150, 150, 300, 1350))
                                          + textblocks::block(QRect(490, 150, 300, 1350))
                                          + textblocks::block(QRect(830, 150, 295, 1350))
                                   << portrait << none << Gaps{{450, 490}, {790, 830}} << Gaps{} << Cells{};

    // A running head over the left column and a page number standing in the
    // gutter: neither is a piece of its own, and the line passes beside the
    // number.
    const Boxes furniture{QRectF(150, 70, 240, lineHeight), QRectF(612, 1560, 40, lineHeight)};
    QTest::newRow("running head and page number")
        << left + right + furniture << portrait << none << Gaps{{590, 665}} << Gaps{} << Cells{};
    // A footer across the gutter, closer under the columns than a line's
    // height: it goes with the columns, parted between two of its words,
    // and is no piece of its own.
    const Boxes footer{QRectF(150, 1503, 180, lineHeight), QRectF(520, 1503, 102, lineHeight),
                       QRectF(630, 1503, 90, lineHeight), QRectF(1090, 1503, 20, lineHeight)};
    QTest::newRow("a footer across the gutter close under the columns")
        << left + right + footer << portrait << none << Gaps{{622, 630}} << Gaps{} << Cells{};
    // A footer whose words run on through the gutter, as close under the
    // columns: a line down the gutter would cross them, so it stays a piece
    // of its own across the columns.
    const Boxes footerThrough{QRectF(150, 1503, 180, lineHeight), QRectF(520, 1503, 200, lineHeight),
                              QRectF(1090, 1503, 20, lineHeight)};
    QTest::newRow("a footer running through the gutter close under the columns")
        << left + right + footerThrough << portrait << none << Gaps{{610, 665}} << Gaps{{1485, 1503}}
        << Cells{QRect(1, 2, 2, 1)};

    // Footnotes in small type across the gutter at the foot of the columns,
    // their lines touching, a space between two words of each where the
    // gutter is: taller than a footer, they are a block across the columns,
    // read after them, not a footer parted with the columns.
    Boxes footnotes;
    for (int y : {1360, 1374, 1388})
        footnotes += Boxes{QRectF(150, y, 480, 14), QRectF(640, y, 400, 14)};
    QTest::newRow("footnotes across the gutter under the columns")
        << textblocks::block(QRect(150, 150, 460, 1200)) + textblocks::block(QRect(665, 150, 460, 1200)) + footnotes
        << portrait << none << Gaps{{610, 665}} << Gaps{{1343, 1360}} << Cells{QRect(1, 2, 2, 1)};

    // A running head centred over the page, close over the columns, a space
    // between two of its words where the gutter is: it goes with the columns,
    // parted there, rather than make a piece of its own.
    const Boxes headAcross{
        QRectF(150, 150 - lineHeight - 4, 250, lineHeight), QRectF(520, 150 - lineHeight - 4, 114, lineHeight),
        QRectF(640, 150 - lineHeight - 4, 70, lineHeight), QRectF(1000, 150 - lineHeight - 4, 125, lineHeight)};
    QTest::newRow("a running head across the gutter close over the columns")
        << left + right + headAcross << portrait << none << Gaps{{634, 640}} << Gaps{} << Cells{};

    // A footer in two parts under a rule across the page, close under the
    // columns: rule and footer go with the columns, the gutter's line cutting
    // the rule, and are no piece of their own.
    const Boxes footerParts{QRectF(150, 1512, 250, lineHeight), QRectF(1050, 1512, 75, lineHeight)};
    QImage ruledFooter = pictured(left + right + footerParts, portrait, {});
    QPainter(&ruledFooter).fillRect(QRect(150, 1502, 975, 2), Qt::black);
    QTest::newRow("a footer in two parts under a rule")
        << left + right + footerParts << portrait << ruledFooter << Gaps{{610, 665}} << Gaps{} << Cells{};

    // A footer under a rule across the page whose words run into the gutter,
    // a space between two of them where the gutter's line can pass: the rule
    // is crossed as a picture is, and the footer goes with the columns,
    // parted there, rather than make a piece of its own.
    const Boxes footerInGutter{QRectF(150, 1512, 180, lineHeight), QRectF(520, 1512, 102, lineHeight),
                               QRectF(630, 1512, 90, lineHeight), QRectF(1090, 1512, 20, lineHeight)};
    QImage ruledFooterInGutter = pictured(left + right + footerInGutter, portrait, {});
    QPainter(&ruledFooterInGutter).fillRect(QRect(150, 1502, 975, 2), Qt::black);
    QTest::newRow("a footer under a rule, a space between its words in the gutter")
        << left + right + footerInGutter << portrait << ruledFooterInGutter << Gaps{{622, 630}} << Gaps{} << Cells{};

    // A title block across both columns: a horizontal line under it, and the
    // title one piece across the gutter's line.
    const Boxes title = textblocks::block(QRect(300, 150, 675, 60));
    const Boxes belowTitle
        = textblocks::block(QRect(150, 300, 460, 1200)) + textblocks::block(QRect(665, 300, 460, 1200));
    QTest::newRow("title across the columns")
        << title + belowTitle << portrait << none << Gaps{{610, 665}} << Gaps{{193, 300}} << Cells{QRect(1, 1, 2, 1)};
    // A title block of three short lines centred over the columns, as little
    // ink as a running head, but taller: a block across the columns, not a
    // head the gutter's line crosses.
    const Boxes shortTitle{QRectF(540, 150, 90, 24), QRectF(640, 150, 100, 24), QRectF(590, 190, 95, 18),
                           QRectF(560, 215, 40, 18), QRectF(607, 215, 60, 18),  QRectF(674, 215, 45, 18)};
    QTest::newRow("a title block of a few short lines centred over the columns")
        << shortTitle + belowTitle << portrait << none << Gaps{{610, 665}} << Gaps{{233, 300}}
        << Cells{QRect(1, 1, 2, 1)};
    // A title over a row of two authors set in from the text's edges and a
    // block across the columns, with line numbers down both margins by every
    // line and by the blanks: the authors keep inside the text's edges, not
    // the numbers', and go with the title and the block; the line under the
    // block passes between two numbers.
    Boxes lineNumbers;
    for (int y = 150; y + 14 <= 1440; y += 25)
        lineNumbers += Boxes{QRectF(60, y, 24, 14), QRectF(1190, y, 24, 14)};
    QTest::newRow("a title over two authors, lines numbered")
        << title + textblocks::block(QRect(330, 240, 220, 140)) + textblocks::block(QRect(725, 240, 220, 140))
               + textblocks::block(QRect(150, 420, 975, 200)) + textblocks::block(QRect(150, 680, 460, 760))
               + textblocks::block(QRect(665, 680, 460, 760)) + lineNumbers
        << portrait << none << Gaps{{610, 665}} << Gaps{{618, 680}} << Cells{QRect(1, 1, 2, 1)};
    // A first page whose title and abstract across the columns run a little
    // longer than the text in the columns below them.
    QTest::newRow("an abstract longer than the columns under it")
        << textblocks::block(QRect(150, 150, 975, 600)) + textblocks::block(QRect(150, 800, 460, 500))
               + textblocks::block(QRect(665, 800, 460, 500))
        << portrait << none << Gaps{{610, 665}} << Gaps{{743, 800}} << Cells{QRect(1, 1, 2, 1)};
    // A tall matrix set across the top, its entries in three columns of
    // their own: the gaps between them part only the matrix, and the
    // columns' text under it runs through them. The page's gutter is where
    // the columns part, the matrix one piece over them.
    Boxes matrix;
    for (int y = 150; y + lineHeight <= 640; y += 22) {
        for (const auto &[from, to] : {std::pair{150, 360}, std::pair{400, 1040}, std::pair{1080, 1125}})
            matrix.append(QRectF(from, y, to - from, lineHeight));
    }
    QTest::newRow("a matrix across the columns")
        << matrix + textblocks::block(QRect(150, 700, 460, 650)) + textblocks::block(QRect(665, 700, 460, 650))
        << portrait << none << Gaps{{610, 665}} << Gaps{{640, 700}} << Cells{QRect(1, 1, 2, 1)};
    // A figure of three panels across the top, taller than the columns under
    // it: the gaps between its panels part more rows than the columns' gutter
    // does, away from the middle of the text. The gutter is the columns', the
    // figure one piece over them.
    const QList<QRect> figurePanels{QRect(150, 150, 330, 650), QRect(520, 150, 320, 650), QRect(880, 150, 245, 650)};
    const Boxes underPanels
        = textblocks::block(QRect(150, 860, 460, 590)) + textblocks::block(QRect(665, 860, 460, 590));
    QTest::newRow("a figure of panels taller than the columns under it")
        << underPanels << portrait << pictured(underPanels, portrait, figurePanels) << Gaps{{610, 665}}
        << Gaps{{802, 860}} << Cells{QRect(1, 1, 2, 1)};
    // A table of contents down the left column, its page numbers standing
    // past the column's text, in the gutter: the line goes down the wider gap
    // after them, and they go with their column.
    Boxes contents;
    for (int y = 150; y + lineHeight <= 1000; y += 25)
        contents += Boxes{QRectF(150, y, 410, lineHeight), QRectF(598, y, 17, lineHeight)};
    QTest::newRow("page numbers of a table of contents in the gutter")
        << contents + textblocks::block(QRect(150, 1050, 440, 300)) + textblocks::block(QRect(665, 150, 460, 1200))
        << portrait << none << Gaps{{615, 665}} << Gaps{} << Cells{};
    // A table of contents down the right column, its section numbers a
    // narrow gap before their titles, beside a left column with a blank line
    // after every fifth: the gap after the numbers parts more rows than the
    // gutter, which is the wider.
    Boxes numbered;
    for (int line = 0; line < 48; ++line) {
        const int y = 150 + textblocks::linePitch * line;
        numbered += Boxes{QRectF(665, y, 30, lineHeight), QRectF(715, y, 385, lineHeight)};
        if (line % 6 != 5)
            numbered.append(QRectF(150, y, 460, lineHeight));
    }
    QTest::newRow("section numbers of a table of contents beside the gutter")
        << numbered << portrait << none << Gaps{{610, 665}} << Gaps{} << Cells{};
    // A block across the columns whose last line stands on one side only,
    // as close under it as its other lines: the line stays with the block.
    const Boxes authors = textblocks::block(QRect(300, 150, 675, 85)) + Boxes{QRectF(700, 225, 200, lineHeight)};
    QTest::newRow("the last line of a block on one side")
        << authors + belowTitle << portrait << none << Gaps{{610, 665}} << Gaps{{243, 300}} << Cells{QRect(1, 1, 2, 1)};
    // A second row of authors, each centred over a column, a little more
    // than a line's blank under the first row across the columns: it goes
    // with the block across them, not at the head of the columns.
    const Boxes secondAuthorRow = textblocks::block(QRect(300, 150, 675, 60))
                                  + textblocks::block(QRect(290, 208, 180, 43))
                                  + textblocks::block(QRect(805, 208, 180, 43));
    QTest::newRow("a second row of authors centred over the columns")
        << secondAuthorRow + belowTitle << portrait << none << Gaps{{610, 665}} << Gaps{{251, 300}}
        << Cells{QRect(1, 1, 2, 1)};
    // A listing in the right column begun right past the gutter, its first
    // line as close under a heading across the columns as the heading's own
    // lines stand, beside a blank in the left column: the listing is the
    // right column's, not the heading's last lines.
    Boxes listingUnderHeading
        = title + textblocks::block(QRect(150, 420, 460, 1080)) + textblocks::block(QRect(665, 420, 460, 1080));
    for (int line = 0; line < 8; ++line)
        listingUnderHeading.append(QRectF(665, 200 + textblocks::linePitch * line, 420 + 20 * (line % 3), lineHeight));
    QTest::newRow("a listing in the right column close under a heading")
        << listingUnderHeading << portrait << none << Gaps{{610, 665}} << Gaps{{193, 200}} << Cells{QRect(1, 1, 2, 1)};
    // A title in large type set flush left, ending short of the gutter, over
    // the authors across the columns: it goes with them, no piece of its
    // own.
    const Boxes flushLeftTitle{QRectF(150, 90, 420, 56)};
    QTest::newRow("a flush-left title over the authors")
        << flushLeftTitle + textblocks::block(QRect(150, 170, 975, 85)) + belowTitle << portrait << none
        << Gaps{{610, 665}} << Gaps{{238, 300}} << Cells{QRect(1, 1, 2, 1)};
    // A running head across the gutter over the title goes with the title.
    const Boxes wideHead{QRectF(400, 70, 300, lineHeight)};
    QTest::newRow("title under a running head") << wideHead + title + belowTitle << portrait << none << Gaps{{610, 665}}
                                                << Gaps{{193, 300}} << Cells{QRect(1, 1, 2, 1)};
    // An equation as wide as the page in the middle of the columns: lines
    // above and below it, and the columns read above it, then below.
    const Boxes equation{QRectF(380, 720, 140, lineHeight), QRectF(540, 720, 220, lineHeight),
                         QRectF(780, 720, 120, lineHeight)};
    const Boxes aroundEquation
        = textblocks::block(QRect(150, 150, 460, 520)) + textblocks::block(QRect(665, 150, 460, 520))
          + textblocks::block(QRect(150, 790, 460, 710)) + textblocks::block(QRect(665, 790, 460, 710));
    QTest::newRow("an equation across the columns") << aroundEquation + equation << portrait << none << Gaps{{610, 665}}
                                                    << Gaps{{668, 720}, {738, 790}} << Cells{QRect(1, 2, 2, 1)};
    // The same with a rule from the left column's edge into the middle of
    // the gutter over the equation and one from there to the right column's
    // edge under it, and the page number centred in the gutter: no way down
    // the gutter passes both rules and the number, and the line crosses the
    // rules rather than the number.
    const Boxes pageNumber{QRectF(622, 1540, 18, lineHeight)};
    QImage ruledEquation = pictured(aroundEquation + equation + pageNumber, portrait, {});
    QPainter ruling(&ruledEquation);
    ruling.fillRect(QRect(150, 693, 488, 2), Qt::black);
    ruling.fillRect(QRect(637, 763, 488, 2), Qt::black);
    ruling.end();
    QTest::newRow("rules into the gutter round an equation across the columns")
        << aroundEquation + equation + pageNumber << portrait << ruledEquation << Gaps{{610, 665}}
        << Gaps{{668, 720}, {738, 790}} << Cells{QRect(1, 2, 2, 1)};

    // An index set in two columns that ends level in both, and under a few
    // lines' blank a heading set flush left in large type over a new section
    // in two columns: the heading begins a new stretch of the columns, read
    // after the index, not in the left column before the index's right one.
    const Boxes newStretch = textblocks::block(QRect(150, 150, 460, 550)) + textblocks::block(QRect(665, 150, 460, 550))
                             + Boxes{QRectF(150, 780, 300, 28)} + textblocks::block(QRect(150, 840, 460, 660))
                             + textblocks::block(QRect(665, 840, 460, 660));
    QTest::newRow("a heading flush left between two stretches of the columns")
        << newStretch << portrait << none << Gaps{{610, 665}} << Gaps{{693, 780}, {808, 840}}
        << Cells{QRect(1, 2, 2, 1)};

    // An equation as wide as the page near its head, the left column empty
    // above it and the right one holding a few lines, under a running head
    // over the left: a band of one column reads the same across the
    // columns, so it goes with the equation, and the head is no piece of its
    // own over the empty column.
    const Boxes overEquation = Boxes{QRectF(150, 70, 240, lineHeight), QRectF(200, 340, 300, lineHeight),
                                     QRectF(560, 340, 200, lineHeight), QRectF(800, 340, 250, lineHeight)}
                               + textblocks::block(QRect(665, 150, 460, 150))
                               + textblocks::block(QRect(150, 420, 460, 1080))
                               + textblocks::block(QRect(665, 420, 460, 1080));
    QTest::newRow("an empty column over an equation across the columns")
        << overEquation << portrait << none << Gaps{{610, 665}} << Gaps{{358, 420}} << Cells{QRect(1, 1, 2, 1)};

    QTest::newRow("a line run long into the gutter")
        << overrunColumns() << portrait << none << Gaps{{652, 665}} << Gaps{} << Cells{};
    // A line of code in the left column that runs long into the gutter
    // beside a blank between paragraphs of the right one, the line alone in
    // its rows: it stays in its column, no block across the columns.
    Boxes besideABlank = left;
    besideABlank.removeIf([](const QRectF &word) { return word.top() == 775; });
    besideABlank += QRectF(150, 775, 490, lineHeight);
    // Eight lines of code in the left column that run long into the gutter,
    // nearly to the right column, beside an indented paragraph there: the
    // blank left beside the rest of the right column is narrower than a
    // gutter, but parts every row and is crossed by none. The columns still
    // part there.
    Boxes longCode = left;
    longCode.removeIf([](const QRectF &word) { return word.top() >= 600 && word.top() < 800; });
    for (int y = 600; y < 800; y += textblocks::linePitch)
        longCode += QRectF(150, y, 505, lineHeight);
    QTest::newRow("lines of code run nearly across the gutter")
        << longCode + textblocks::block(QRect(665, 150, 460, 450)) + textblocks::block(QRect(695, 600, 430, 200))
               + textblocks::block(QRect(665, 800, 460, 700))
        << portrait << none << Gaps{{655, 665}} << Gaps{} << Cells{};
    QTest::newRow("a line run long into the gutter beside a blank")
        << besideABlank + textblocks::block(QRect(665, 150, 460, 600)) + textblocks::block(QRect(665, 800, 460, 700))
        << portrait << none << Gaps{{640, 665}} << Gaps{} << Cells{};
    // A short heading centred over the page between two stretches of both
    // columns (a diagram beside its code), ending inside the gutter as a
    // line of the left column run long would: it is a heading across the
    // columns, and each stretch is read apart.
    const Boxes centredHeading
        = Boxes{QRectF(590, 820, 20, lineHeight), QRectF(618, 820, 40, lineHeight)}
          + textblocks::block(QRect(150, 150, 460, 620)) + textblocks::block(QRect(665, 150, 460, 620))
          + textblocks::block(QRect(150, 890, 460, 610)) + textblocks::block(QRect(665, 890, 460, 610));
    QTest::newRow("a short heading centred over the columns")
        << centredHeading << portrait << none << Gaps{{610, 665}} << Gaps{{745, 820}, {838, 890}}
        << Cells{QRect(1, 2, 2, 1)};

    // A picture set in the middle of each column, a line of the right
    // column beside the top of the left one, and under the left one a line
    // of code, indented a little, that runs long into the gutter beside the
    // right picture: the pictures hold the rows together, but each keeps to
    // its column and the line to the left one, so they make no block across
    // the columns.
    const Boxes besidePictures
        = textblocks::block(QRect(150, 150, 460, 530)) + Boxes{QRectF(170, 800, 484, lineHeight)}
          + textblocks::block(QRect(150, 850, 460, 650)) + textblocks::block(QRect(665, 150, 460, 530))
          + Boxes{QRectF(665, 745, 300, lineHeight)} + textblocks::block(QRect(665, 870, 460, 630));
    QTest::newRow("a line run long into the gutter between pictures in the columns")
        << besidePictures << portrait
        << pictured(besidePictures, portrait, {QRect(250, 740, 250, 50), QRect(780, 775, 220, 45)}) << Gaps{{654, 665}}
        << Gaps{} << Cells{};

    // One column, with headings between its sections, a table of four
    // columns and a running head: no line at all.
    const Boxes heading{QRectF(150, 660, 200, lineHeight)};
    Boxes table;
    for (int row = 0; row < 8; ++row) {
        for (int cell = 0; cell < 4; ++cell)
            table.append(QRectF(200 + 240 * cell, 760 + 25 * row, 120 + 15 * ((row + cell) % 3), lineHeight));
    }
    QTest::newRow("one column with a table and a running head")
        << furniture + textblocks::block(QRect(150, 150, 975, 450)) + heading + table
               + textblocks::block(QRect(150, 1000, 975, 500))
        << portrait << none << Gaps{} << Gaps{} << Cells{};
    // A table as wide as the text at the head of a page of one column, its
    // own columns parted in the middle as a gutter would part them: the text
    // runs across under it, and the page gets no line.
    Boxes wideTable;
    for (int row = 0; row < 20; ++row) {
        for (int x : {150, 380, 665, 900})
            wideTable.append(QRectF(x, 150 + 25 * row, 200 - 20 * (row % 3), lineHeight));
    }
    QTest::newRow("one column under a table parted in the middle")
        << wideTable + textblocks::block(QRect(150, 700, 975, 760)) << portrait << none << Gaps{} << Gaps{} << Cells{};
    // A table at the head of a page in columns, over its caption across
    // them, the table's own columns parting where the gutter does, its last
    // ending far short of the right edge of the text: no band of columns,
    // whose last column's lines end at that edge, but with its caption a
    // block across them.
    Boxes shortTable;
    for (int row = 0; row < 20; ++row) {
        for (const QPair<int, int> &cell : {qMakePair(150, 200), qMakePair(380, 180), qMakePair(665, 185)})
            shortTable.append(QRectF(cell.first, 150 + 25 * row, cell.second, lineHeight));
    }
    QTest::newRow("a table across the gutter ending short of the text's edge")
        << shortTable + Boxes{QRectF(400, 660, 500, lineHeight)} + textblocks::block(QRect(150, 720, 460, 780))
               + textblocks::block(QRect(665, 720, 460, 780))
        << portrait << none << Gaps{{610, 665}} << Gaps{{678, 720}} << Cells{QRect(1, 1, 2, 1)};
    // A table at the head of a page in columns over its caption across
    // them, its own columns parted widely where the gutter is: the cells on
    // either side keep far from the gutter, where the lines of columns end
    // and begin, so the table goes with its caption across the columns.
    Boxes macroTable{QRectF(480, 290, 320, lineHeight)};
    for (int y = 150; y < 275; y += textblocks::linePitch) {
        for (const QPair<int, int> &cell : {qMakePair(150, 100), qMakePair(330, 150), qMakePair(800, 150)})
            macroTable.append(QRectF(cell.first, y, cell.second, lineHeight));
    }
    QTest::newRow("a table whose cells keep clear of the gutter")
        << macroTable + textblocks::block(QRect(150, 350, 460, 1150)) + textblocks::block(QRect(665, 350, 460, 1150))
        << portrait << none << Gaps{{610, 665}} << Gaps{{308, 350}} << Cells{QRect(1, 1, 2, 1)};
    // The last page of a paper: its left column, and in the right one a
    // portrait framed at the gutter, with biographies beside it and below.
    // The gutter parts only the rows beside the portrait, and a space
    // between the title's words, a little wider than the rest, stands over
    // its right edge: the rows split there outnumber the gutter's own, over
    // less than a gutter's width. The gutter is the columns' all the same.
    const Boxes portraitPage
        = Boxes{QRectF(150, 150, 490, 44), QRectF(668, 150, 457, 44), QRectF(700, 400, 150, lineHeight)}
          + textblocks::block(QRect(150, 300, 460, 700)) + textblocks::block(QRect(930, 300, 195, 50))
          + textblocks::block(QRect(930, 700, 195, 50)) + textblocks::block(QRect(930, 900, 195, 50));
    QTest::newRow("a portrait at the gutter beside a biography")
        << portraitPage << portrait << pictured(portraitPage, portrait, {QRect(650, 300, 250, 240)}) << Gaps{{610, 650}}
        << Gaps{{194, 300}} << Cells{QRect(1, 1, 2, 1)};
    // A table of three columns as wide as the text of a page of one column,
    // between rules across it, its columns parted by gaps as wide as
    // gutters: its rows stand between rules, which in a page of columns run
    // along one column, not across them. The page gets no line.
    Boxes ruledTable = textblocks::block(QRect(150, 150, 975, 100)) + textblocks::block(QRect(150, 760, 975, 300));
    for (int row = 0; row < 16; ++row) {
        const int y = 300 + textblocks::linePitch * row;
        ruledTable
            += Boxes{QRectF(150, y, 200 + 20 * (row % 4), lineHeight), QRectF(470, y, 120 + 20 * (row % 3), lineHeight),
                     QRectF(720, y, 300 + 25 * (row % 4), lineHeight)};
    }
    QImage ruledTablePage = pictured(ruledTable, portrait, {});
    QPainter ruler(&ruledTablePage);
    for (int y : {288, 700})
        ruler.fillRect(QRect(150, y, 975, 2), Qt::black);
    ruler.end();
    QTest::newRow("a table between rules across a page of one column")
        << ruledTable << portrait << ruledTablePage << Gaps{} << Gaps{} << Cells{};
    // A ruled table across the top of a page in columns, its rows running
    // through the gutter and more than the columns' lines under it: its rows
    // are no lines of text across, and the page is in columns all the same.
    Boxes tableOverColumns
        = textblocks::block(QRect(150, 720, 460, 300)) + textblocks::block(QRect(665, 720, 460, 300));
    for (int row = 0; row < 20; ++row) {
        const int y = 170 + textblocks::linePitch * row;
        tableOverColumns
            += Boxes{QRectF(250, y, 200, lineHeight), QRectF(520, y, 180, lineHeight), QRectF(760, y, 265, lineHeight)};
    }
    QImage tableOverColumnsPage = pictured(tableOverColumns, portrait, {});
    ruler.begin(&tableOverColumnsPage);
    for (int y : {150, 672})
        ruler.fillRect(QRect(250, y, 775, 2), Qt::black);
    ruler.end();
    QTest::newRow("a ruled table across the top, its rows more than the columns' lines")
        << tableOverColumns << portrait << tableOverColumnsPage << Gaps{{610, 665}} << Gaps{{674, 720}}
        << Cells{QRect(1, 1, 2, 1)};
    QTest::newRow("no words at all") << Boxes{} << portrait << none << Gaps{} << Gaps{} << Cells{};
    // A chart at the head of a page of one column, the labels of its axis
    // down its left side a gutter's width from its frame: a narrow strip of
    // labels beside the chart is no column, and the page gets no line.
    Boxes axisLabels;
    for (int y = 170; y < 700; y += 100)
        axisLabels.append(QRectF(220, y, 70, lineHeight));
    const Boxes underChart = axisLabels + textblocks::block(QRect(150, 760, 975, 740));
    QTest::newRow("a chart's labels down its side over one column")
        << underChart << portrait << pictured(underChart, portrait, {QRect(330, 150, 795, 550)}) << Gaps{} << Gaps{}
        << Cells{};

    // Three panels of a figure side by side at the head of a page of one
    // column, a label under each, over a caption and the text: the panels
    // part as columns would, but they hold pictures, not text, and the page
    // gets no line.
    const Boxes overOneColumn = Boxes{QRectF(260, 720, 60, lineHeight), QRectF(610, 720, 60, lineHeight),
                                      QRectF(950, 720, 60, lineHeight), QRectF(300, 770, 675, lineHeight)}
                                + textblocks::block(QRect(150, 830, 975, 670));
    QTest::newRow("panels of a figure side by side over one column")
        << overOneColumn << portrait
        << pictured(overOneColumn, portrait,
                    {QRect(150, 150, 280, 550), QRect(490, 150, 300, 550), QRect(850, 150, 275, 550)})
        << Gaps{} << Gaps{} << Cells{};

    // Columns set on leading so tight that the words' boxes, taller than
    // their letters, touch line on line, and a page number in a narrow
    // gutter level with the last lines, too close to either column to leave
    // a gutter beside it: the boxes run the whole page into one stretch,
    // which the number would close the gutter in. The image shows the lines
    // apart; the line passes beside the number.
    Boxes tight;
    for (int y = 150; y + textblocks::linePitch <= 1500; y += textblocks::linePitch) {
        for (const QPair<int, int> &word : {qMakePair(150, 250), qMakePair(257, 340), qMakePair(347, 447),
                                            qMakePair(454, 530), qMakePair(537, 610)}) {
            tight.append(QRectF(word.first, y, word.second - word.first, textblocks::linePitch));
            tight.append(QRectF(word.first + 500, y, word.second - word.first, textblocks::linePitch));
        }
    }
    const Boxes tightNumbered = tight + Boxes{QRectF(622, 1475, 16, textblocks::linePitch)};
    QImage tightImage(portrait, QImage::Format_RGB32);
    tightImage.fill(Qt::white);
    QPainter letters(&tightImage);
    for (const QRectF &word : tightNumbered)
        letters.fillRect(word.adjusted(0, 5, 0, -5), Qt::black);
    letters.end();
    QTest::newRow("a page number in the gutter, the words' boxes touching line on line")
        << tightNumbered << portrait << tightImage << Gaps{{610, 650}} << Gaps{} << Cells{};

    // The words leave a wide gap where a picture spans both columns: the
    // image shows it, a piece across the columns, with lines above and below
    // it.
    const Boxes aroundPicture
        = textblocks::block(QRect(150, 150, 460, 550)) + textblocks::block(QRect(665, 150, 460, 550))
          + textblocks::block(QRect(150, 1000, 460, 500)) + textblocks::block(QRect(665, 1000, 460, 500));
    QTest::newRow("a picture across the columns")
        << aroundPicture << portrait << pictured(aroundPicture, portrait, {QRect(150, 760, 975, 200)})
        << Gaps{{610, 665}} << Gaps{{693, 758}, {962, 1000}} << Cells{QRect(1, 2, 2, 1)};
    // A picture across the top taller than the columns under it: over the
    // page's rows as a whole it hides their gutter. The columns are found
    // under it, the picture one piece across them.
    const Boxes underPicture
        = textblocks::block(QRect(150, 1150, 460, 350)) + textblocks::block(QRect(665, 1150, 460, 350));
    QTest::newRow("a picture across the top taller than the columns under it")
        << underPicture << portrait << pictured(underPicture, portrait, {QRect(150, 150, 975, 900)}) << Gaps{{610, 665}}
        << Gaps{{1052, 1150}} << Cells{QRect(1, 1, 2, 1)};
    // Two panels of one figure side by side across the top, a label in
    // each, over one caption centred across the columns, and the columns
    // going on under it: the panels part where the gutter is, but they hold
    // pictures, not text, and are one piece across the columns with their
    // caption. Figures within the columns over a footer that runs through
    // the gutter are no such figure: the footer is no caption.
    const QList<QRect> captionedPanels{QRect(150, 150, 460, 380), QRect(665, 150, 460, 380)};
    const Boxes panelWords
        = Boxes{QRectF(330, 505, 100, lineHeight), QRectF(845, 505, 100, lineHeight), QRectF(450, 560, 375, lineHeight)}
          + textblocks::block(QRect(150, 620, 460, 880)) + textblocks::block(QRect(665, 620, 460, 880));
    QTest::newRow("panels of a figure across the columns over its caption")
        << panelWords << portrait << pictured(panelWords, portrait, captionedPanels) << Gaps{{610, 665}}
        << Gaps{{578, 620}} << Cells{QRect(1, 1, 2, 1)};
    const QList<QRect> columnFigures{QRect(150, 1000, 460, 380), QRect(665, 1000, 460, 380)};
    const Boxes overFooter = textblocks::block(QRect(150, 150, 460, 800)) + textblocks::block(QRect(665, 150, 460, 800))
                             + Boxes{QRectF(300, 1400, 200, lineHeight), QRectF(800, 1400, 200, lineHeight),
                                     QRectF(150, 1425, 180, lineHeight), QRectF(520, 1425, 200, lineHeight),
                                     QRectF(1090, 1425, 20, lineHeight)};
    QTest::newRow("figures in the columns over a footer through the gutter")
        << overFooter << portrait << pictured(overFooter, portrait, columnFigures) << Gaps{{610, 665}}
        << Gaps{{1418, 1425}} << Cells{QRect(1, 2, 2, 1)};

    // A running head in two parts close over a figure at the top: the head
    // goes with the figure, not into two pieces of its own above the columns.
    const Boxes splitHead{QRectF(150, 100, 240, lineHeight), QRectF(900, 100, 200, lineHeight)};
    const Boxes underFigure
        = textblocks::block(QRect(150, 480, 460, 1020)) + textblocks::block(QRect(665, 480, 460, 1020));
    QTest::newRow("a running head over a figure across the columns")
        << splitHead + underFigure << portrait
        << pictured(splitHead + underFigure, portrait, {QRect(150, 130, 975, 300)}) << Gaps{{610, 665}}
        << Gaps{{432, 480}} << Cells{QRect(1, 1, 2, 1)};
    // A figure across the columns framed in thin lines, with little inside
    // but a stroke from the middle of the page, and its caption: a block
    // across them all the same, which no line parts.
    const Boxes caption = Boxes{QRectF(350, 410, 575, lineHeight)} + underFigure;
    QTest::newRow("a framed figure with little in its middle")
        << caption << portrait << framedFigure(caption, portrait, QRect(150, 130, 975, 260)) << Gaps{{610, 665}}
        << Gaps{{428, 480}} << Cells{QRect(1, 1, 2, 1)};
    // A cover: a title, a picture and the author's name, set in the middle
    // of the page, the title's words apart where a gutter would be.
    const Boxes cover{QRectF(330, 200, 260, 60), QRectF(680, 200, 260, 60), QRectF(500, 1400, 280, 30)};
    QTest::newRow("a cover") << cover << portrait << pictured(cover, portrait, {QRect(250, 400, 775, 850)}) << Gaps{}
                             << Gaps{} << Cells{};

    // A spread of two pages in two columns each: the fold and each page's
    // gutter. Where a page has a title across its columns, that page keeps
    // its columns whole: a line under its title would cut the other page.
    const Boxes leftPage
        = textblocks::block(QRect(150, 150, 460, 1350)) + textblocks::block(QRect(665, 150, 460, 1350));
    const Boxes rightPage
        = textblocks::block(QRect(1425, 150, 460, 1350)) + textblocks::block(QRect(1940, 150, 460, 1350));
    QTest::newRow("a spread of pages in columns")
        << leftPage + rightPage << spread << none << Gaps{{610, 665}, {1125, 1425}, {1885, 1940}} << Gaps{} << Cells{};
    const Boxes titledPage = textblocks::block(QRect(300, 150, 675, 60)) + textblocks::block(QRect(150, 300, 460, 1200))
                             + textblocks::block(QRect(665, 300, 460, 1200));
    QTest::newRow("a spread with a title on one page")
        << titledPage + rightPage << spread << none << Gaps{{1125, 1425}, {1885, 1940}} << Gaps{} << Cells{};
    // A comic's spread: pictures in panels, a few words in balloons. Only
    // the fold between its pages is a gap.
    const Boxes balloons{QRectF(300, 220, 180, 20),  QRectF(300, 245, 140, 20),   QRectF(700, 900, 160, 20),
                         QRectF(1500, 400, 200, 20), QRectF(1900, 1200, 150, 20), QRectF(1900, 1225, 90, 20)};
    const QList<QRect> panels{QRect(150, 150, 480, 600),  QRect(660, 150, 480, 420),  QRect(150, 780, 990, 720),
                              QRect(1410, 150, 990, 500), QRect(1410, 680, 480, 820), QRect(1920, 680, 480, 820)};
    QTest::newRow("a comic's spread") << balloons << spread << pictured(balloons, spread, panels) << Gaps{{1140, 1410}}
                                      << Gaps{} << Cells{};
    // Columns down through its pale panels are blank but for the panels'
    // frames and a shape or two: the fold, blank from top to bottom, is the
    // only gap.
    Boxes comicWords;
    const QImage comic = comicSpread(&comicWords);
    QTest::newRow("a comic's spread of pale panels")
        << comicWords << spread << comic << Gaps{{1200, 1350}} << Gaps{} << Cells{};
}

void SuggestTest::fromWords()
{
    QFETCH(Boxes, words);
    QFETCH(QSize, size);
    QFETCH(QImage, image);
    const linesuggestion::Lines lines = linesuggestion::suggest(words, image, size);

    QFETCH(Gaps, vertical);
    QFETCH(Gaps, horizontal);
    QFETCH(Cells, joined);
    expectIn(lines.vertical, size.width(), vertical);
    expectIn(lines.horizontal, size.height(), horizontal);
    QCOMPARE(lines.joined, joined);
    const Boxes parted = partedByVerticalLines(words, lines, size);
    for (float x : lines.vertical)
        QVERIFY(!crossesAWord(parted, x, size.width(), true));
    for (float y : lines.horizontal)
        QVERIFY(!crossesAWord(words, y, size.height(), false));
}

// A line of the left column run on through the gutter into the right
// column's text: the columns go on past it, and the gutter's line crosses
// that line's end alone rather than make it a block across them. Where the
// columns' lines stand level, it stands as close between them as they
// stand to each other; where they do not, it holds ink in the gutter in a
// few of the rows beside them.
void SuggestTest::aLineRunOnIsCrossedAtItsEnd_data()
{
    QTest::addColumn<Boxes>("columns");
    QTest::addColumn<QRectF>("runOn");
    Boxes level;
    for (int y = 150; y + lineHeight <= 1500; y += textblocks::linePitch)
        level += Boxes{QRectF(150, y, 460, lineHeight), QRectF(665, y, 460, lineHeight)};
    QTest::newRow("a line between lines standing level")
        << level << QRectF(540, 150 + 20 * textblocks::linePitch, 200, lineHeight);
    // An equation of the left column, 30 pixels tall, between its lines,
    // the right column's lines standing 12 pixels lower than the left's.
    Boxes notLevel;
    for (int y = 150; y + lineHeight <= 1500; y += textblocks::linePitch) {
        if (y < 610 || y > 670)
            notLevel.append(QRectF(150, y, 460, lineHeight));
        notLevel.append(QRectF(665, y + 12, 460, lineHeight));
    }
    QTest::newRow("an equation among lines not level") << notLevel << QRectF(250, 620, 550, 30);
}

void SuggestTest::aLineRunOnIsCrossedAtItsEnd()
{
    QFETCH(Boxes, columns);
    QFETCH(QRectF, runOn);
    const linesuggestion::Lines lines = linesuggestion::suggest(columns + Boxes{runOn}, QImage(), portrait);
    expectIn(lines.vertical, portrait.width(), Gaps{{610, 665}});
    QVERIFY(lines.horizontal.isEmpty());
    QVERIFY(lines.joined.isEmpty());
    QVERIFY(!crossesAWord(columns, lines.vertical.first(), portrait.width(), true));
}

// Justified columns, their lines' ink running to the gutter's edges at 610
// and 665, over a page number as wide as the gutter, whose box takes in its
// digits' side bearings: the gutter's line passes beside the digits as the
// image shows them, not through them, nor through the blank between them,
// which is wider but parts the number.
void SuggestTest::aLinePassesBesideAPageNumberAsWideAsTheGutter()
{
    Boxes justified;
    for (int y = 150; y + lineHeight <= 1450; y += textblocks::linePitch)
        justified += Boxes{QRectF(150, y, 460, lineHeight), QRectF(665, y, 460, lineHeight)};
    QImage image(portrait, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRectF &ink : justified + Boxes{QRectF(613, 1480, 21, lineHeight), QRectF(641, 1480, 21, lineHeight)})
        painter.fillRect(ink, Qt::black);
    painter.end();
    const linesuggestion::Lines lines
        = linesuggestion::suggest(justified + Boxes{QRectF(610, 1480, 55, lineHeight)}, image, portrait);
    expectIn(lines.vertical, portrait.width(), Gaps{{610, 613}});
    QVERIFY(lines.horizontal.isEmpty());
}

void SuggestTest::fromScans_data()
{
    QTest::addColumn<QImage>("image");
    // What a line must not cross: the words the scan shows.
    QTest::addColumn<Boxes>("words");
    QTest::addColumn<Gaps>("vertical");
    QTest::addColumn<Gaps>("horizontal");
    QTest::addColumn<Cells>("joined");

    const Boxes columns = textblocks::block(QRect(150, 150, 460, 1350)) + textblocks::block(QRect(665, 150, 460, 1350));
    QTest::newRow("two columns") << scanOf(columns, portrait) << columns << Gaps{{610, 665}} << Gaps{} << Cells{};
    const Boxes pages = textblocks::block(QRect(200, 150, 900, 1350)) + textblocks::block(QRect(1450, 150, 900, 1350));
    QTest::newRow("a spread with its binding's shadow")
        << scanOf(pages, spread, 1275) << pages << Gaps{{1100, 1450}} << Gaps{} << Cells{};

    const Boxes overrun = overrunColumns();
    QTest::newRow("a line run long into the gutter")
        << scanOf(overrun, portrait) << overrun << Gaps{{652, 665}} << Gaps{} << Cells{};

    // A table of two columns at the head of the right column, level with
    // prose in the left one, and short lines of code in the left column
    // beside the prose under the table: the gap between the table's columns
    // parts its rows about as often as the gutter parts the page's (a scan's
    // lines stand apart, and the code's are too short to reach the gutter),
    // but the prose under the table runs through it. It is no gutter.
    Boxes twoCellTable;
    for (int row = 0; row < 22; ++row) {
        twoCellTable.append(QRectF(665, 150 + 25 * row, 90 + 20 * (row % 3), lineHeight));
        twoCellTable.append(QRectF(900, 150 + 25 * row, 150 + 30 * (row % 2), lineHeight));
    }
    const Boxes beside = textblocks::block(QRect(150, 150, 460, 850)) + textblocks::block(QRect(150, 1025, 220, 475))
                         + twoCellTable + textblocks::block(QRect(665, 725, 460, 775));
    QTest::newRow("a table in the right column")
        << scanOf(beside, portrait) << beside << Gaps{{610, 665}} << Gaps{} << Cells{};

    // A spread whose left page holds one entry of a list of tables and a
    // footer in three parts: the blank between the entry and its page number
    // is wider than the fold, and lies nearer the middle than the side, but
    // the fold is the gap at the middle.
    const Boxes listOfTables = Boxes{QRectF(200, 300, 300, lineHeight), QRectF(1100, 300, 50, lineHeight),
                                     QRectF(200, 1500, 200, lineHeight), QRectF(600, 1500, 20, lineHeight),
                                     QRectF(950, 1500, 200, lineHeight)}
                               + textblocks::block(QRect(1330, 150, 950, 1350));
    QTest::newRow("a spread beside a page of one entry")
        << scanOf(listOfTables, spread) << listOfTables << Gaps{{1150, 1330}} << Gaps{} << Cells{};

    // A picture across the gutter a quarter of the page high: the gutter is
    // still there above and below it, and the line cuts the picture.
    QImage pictured = scanOf(pages, spread, 1275);
    QPainter painter(&pictured);
    painter.fillRect(QRect(200, 600, 2150, 400), QColor(90, 90, 90));
    painter.end();
    QTest::newRow("a spread with a picture across it") << pictured << pages << Gaps{{1100, 1450}} << Gaps{} << Cells{};

    // Dust a few pixels under a title across the columns: the line under the
    // title keeps to the middle of the blank, clear of the title's
    // descenders, not between the title and the dust.
    const Boxes titled = textblocks::block(QRect(300, 150, 675, 60)) + textblocks::block(QRect(150, 300, 460, 1200))
                         + textblocks::block(QRect(665, 300, 460, 1200));
    QImage dusty = scanOf(titled, portrait);
    painter.begin(&dusty);
    for (int x : {400, 700, 1000})
        painter.fillRect(QRect(x, 196, 4, 4), Qt::black);
    painter.end();
    QTest::newRow("dust under a title across the columns")
        << dusty << titled << Gaps{{610, 665}} << Gaps{{205, 296}} << Cells{QRect(1, 1, 2, 1)};

    // A picture across the columns, over lines of text and darker at the
    // gutter's edges than in its middle, where the page number stands below
    // the text: the picture and the lines it covers are one piece across the
    // columns, and the line passes beside the number.
    const Boxes numbered = columns + Boxes{QRectF(612, 1560, 40, textblocks::lineHeight)};
    QImage pictureAndNumber = scanOf(numbered, portrait);
    painter.begin(&pictureAndNumber);
    painter.fillRect(QRect(150, 700, 975, 200), QColor(90, 90, 90));
    painter.fillRect(QRect(597, 900, 15, 60), Qt::black);
    painter.fillRect(QRect(652, 900, 13, 60), Qt::black);
    painter.end();
    QTest::newRow("a picture across the columns and a page number in the gutter")
        << pictureAndNumber << numbered << Gaps{{597, 665}} << Gaps{{693, 700}, {968, 979}} << Cells{QRect(1, 2, 2, 1)};

    // A page number in the gutter as close under the columns, scanned: its
    // thin strokes hold so little ink a row that it breaks into strips of a
    // few rows. The line passes beside it.
    QImage smallNumber = scanOf(columns, portrait);
    painter.begin(&smallNumber);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygon{QPoint(631, 1503), QPoint(641, 1503), QPoint(641, 1521), QPoint(631, 1521)});
    painter.drawLine(634, 1512, 641, 1512);
    painter.end();
    QTest::newRow("a scanned page number close under the columns")
        << smallNumber << columns + Boxes{QRectF(630, 1502, 13, 21)} << Gaps{{610, 665}} << Gaps{} << Cells{};

    // A footer in two parts under a rule across the page, scanned, and a
    // speck of dust under the footer: the footer and its rule still go with
    // the columns, the dust no footer of its own.
    const Boxes footed = columns + Boxes{QRectF(150, 1540, 250, lineHeight), QRectF(1050, 1540, 75, lineHeight)};
    QImage dustUnderFooter = scanOf(footed, portrait);
    painter.begin(&dustUnderFooter);
    painter.fillRect(QRect(150, 1525, 975, 2), Qt::black);
    painter.fillRect(QRect(700, 1540 + int(lineHeight) + 10, 6, 4), Qt::black);
    painter.end();
    QTest::newRow("dust under a footer under a rule")
        << dustUnderFooter << footed << Gaps{{610, 665}} << Gaps{} << Cells{};

    // A table across the columns between rules, narrower than the text, its
    // halves parted where the gutter is: one piece across the columns, which
    // reads its rows whole.
    Boxes tabled = textblocks::block(QRect(150, 150, 460, 450)) + textblocks::block(QRect(665, 150, 460, 450))
                   + textblocks::block(QRect(150, 1050, 460, 450)) + textblocks::block(QRect(665, 1050, 460, 450));
    for (int row = 0; row < 13; ++row) {
        for (int x : {260, 380, 500, 700, 820, 940})
            tabled.append(QRectF(x, 660 + 25 * row, 80, textblocks::lineHeight));
    }
    QImage table = scanOf(tabled, portrait);
    painter.begin(&table);
    for (int y : {640, 990, 996})
        painter.fillRect(QRect(250, y, 775, 2), Qt::black);
    painter.end();
    QTest::newRow("a table across the columns, parted at the gutter")
        << table << tabled << Gaps{{610, 665}} << Gaps{{600, 640}, {998, 1050}} << Cells{QRect(1, 2, 2, 1)};
    // Justified columns with a narrow gutter, and a line on each side whose
    // end stands a little inside the gutter, as a scanned letter's edge or a
    // page a little askew does: the columns still part there.
    Boxes justified;
    for (int y = 150; y < 1500; y += textblocks::linePitch) {
        for (const QPair<int, int> &word : {qMakePair(150, 250), qMakePair(257, 340), qMakePair(347, 447),
                                            qMakePair(454, 530), qMakePair(537, 610)}) {
            justified.append(QRectF(word.first, y, word.second - word.first, textblocks::lineHeight));
            justified.append(QRectF(word.first + 480, y, word.second - word.first, textblocks::lineHeight));
        }
    }
    justified += Boxes{QRectF(610, 350, 4, textblocks::lineHeight), QRectF(626, 750, 4, textblocks::lineHeight)};
    QTest::newRow("a line's head a little inside a narrow gutter")
        << scanOf(justified, portrait) << justified << Gaps{{614, 626}} << Gaps{} << Cells{};
    // A page number of thin strokes in the gutter, level with the columns'
    // last line, scanned, its foot parted from the rest by a blank row: in
    // each strip of rows it holds so little ink a column that it counts as
    // dust there, yet the line passes beside it.
    Boxes justifiedWide;
    for (const QRectF &word : std::as_const(justified))
        justifiedWide.append(word.left() < 610 ? word : word.translated(35, 0));
    QImage thinNumber = scanOf(justifiedWide, portrait);
    painter.begin(&thinNumber);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(630, 1482, 622, 1493);
    painter.drawLine(622, 1497, 630, 1497);
    painter.end();
    QTest::newRow("a page number of thin strokes level with the columns' last line")
        << thinNumber << justifiedWide + Boxes{QRectF(621, 1481, 10, 18)} << Gaps{{610, 700}} << Gaps{} << Cells{};

    // A running head across the gutter, scanned, whose only gap where the
    // gutter's line could pass is that between two letters of a word, a
    // pixel wide as the page is measured: no space between words, so the
    // head is a piece of its own rather than have the word cut.
    const double headTop = 150 - 2 * lineHeight;
    const Boxes headWords{QRectF(150, headTop, 250, lineHeight), QRectF(520, headTop, 200, lineHeight),
                          QRectF(1000, headTop, 125, lineHeight)};
    QImage letterGap = scanOf(columns + headWords, portrait);
    painter.begin(&letterGap);
    painter.fillRect(QRect(640, int(headTop), 2, lineHeight + 1), QColor(236, 236, 236));
    painter.end();
    QTest::newRow("a running head whose letters stand a pixel apart in the gutter")
        << letterGap << columns + headWords << Gaps{{610, 665}} << Gaps{{headTop + lineHeight, 150}}
        << Cells{QRect(1, 1, 2, 1)};

    // The same on a scan, where the blank under the first row of authors
    // is wider than between the lines of a row.
    const Boxes authorRows = textblocks::block(QRect(300, 150, 675, 60)) + textblocks::block(QRect(290, 208, 180, 43))
                             + textblocks::block(QRect(805, 208, 180, 43))
                             + textblocks::block(QRect(150, 300, 460, 1200))
                             + textblocks::block(QRect(665, 300, 460, 1200));
    QTest::newRow("a second row of authors centred over the columns")
        << scanOf(authorRows, portrait) << authorRows << Gaps{{610, 665}} << Gaps{{251, 304}}
        << Cells{QRect(1, 1, 2, 1)};

    QTest::newRow("one column") << scanOf(textblocks::block(QRect(150, 150, 975, 1350)), portrait) << Boxes{} << Gaps{}
                                << Gaps{} << Cells{};
    QImage blank(portrait, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("a blank page") << blank << Boxes{} << Gaps{} << Gaps{} << Cells{};
    QTest::newRow("no image") << QImage() << Boxes{} << Gaps{} << Gaps{} << Cells{};
}

void SuggestTest::fromScans()
{
    QFETCH(QImage, image);
    QFETCH(Boxes, words);
    const linesuggestion::Lines lines = linesuggestion::suggest({}, image, image.size());
    QFETCH(Gaps, vertical);
    QFETCH(Gaps, horizontal);
    QFETCH(Cells, joined);
    expectIn(lines.vertical, image.width(), vertical);
    expectIn(lines.horizontal, image.height(), horizontal);
    QCOMPARE(lines.joined, joined);
    const Boxes parted = partedByVerticalLines(words, lines, image.size());
    for (float x : lines.vertical)
        QVERIFY(!crossesAWord(parted, x, image.width(), true));
    for (float y : lines.horizontal)
        QVERIFY(!crossesAWord(words, y, image.height(), false));
}

using OptionalOrder = std::optional<pieces::Order>;

void SuggestTest::orderOfTheSuggestedPage_data()
{
    QTest::addColumn<QVector<float>>("vertical");
    QTest::addColumn<QVector<float>>("horizontal");
    QTest::addColumn<pieces::Order>("current");
    QTest::addColumn<OptionalOrder>("expected");
    using pieces::Order;
    const QVector<float> gutter{0.5f};
    const QVector<float> underTitle{0.2f};
    QTest::newRow("bands read from the left")
        << gutter << underTitle << Order::RowByRow << OptionalOrder(Order::ColumnByColumn);
    QTest::newRow("bands, already vertical")
        << gutter << underTitle << Order::ColumnByColumn << OptionalOrder(Order::ColumnByColumn);
    QTest::newRow("bands read from the right")
        << gutter << underTitle << Order::RowByRowRightToLeft << OptionalOrder(Order::ColumnByColumnRightToLeft);
    QTest::newRow("bands, already vertical from the right")
        << gutter << underTitle << Order::ColumnByColumnRightToLeft << OptionalOrder(Order::ColumnByColumnRightToLeft);
    QTest::newRow("columns without bands keep their order")
        << gutter << QVector<float>{} << Order::RowByRowRightToLeft << OptionalOrder();
    QTest::newRow("one column keeps its order")
        << QVector<float>{} << QVector<float>{} << Order::RowByRowRightToLeft << OptionalOrder();
}

// The suggested page carries the lines and joins as they are, and is read
// column by column within its bands, in the direction the user reads; a page
// without bands follows the document's order.
void SuggestTest::orderOfTheSuggestedPage()
{
    QFETCH(QVector<float>, vertical);
    QFETCH(QVector<float>, horizontal);
    QFETCH(pieces::Order, current);
    QFETCH(OptionalOrder, expected);
    const bool banded = !vertical.isEmpty() && !horizontal.isEmpty();
    const linesuggestion::Lines lines{vertical, horizontal, banded ? Cells{QRect(1, 1, 2, 1)} : Cells{}};
    const SavedPage page = linesuggestion::pageOf(lines, current);
    QCOMPARE(page.order, expected);
    QCOMPARE(page.vertical, lines.vertical);
    QCOMPARE(page.horizontal, lines.horizontal);
    QCOMPARE(page.joined, lines.joined);
}

// A watermark's letters across two columns ("Draft" as TUGboat's drafts set
// it), each a word as tall as a dozen lines, one of them over the gutter,
// printed so pale that they are no ink: the columns are parted all the same,
// the line through that letter, and no band is made around it.
void SuggestTest::aWatermarkIsNoWord_data()
{
    QTest::addColumn<Boxes>("letters");
    QTest::addColumn<int>("glyphMargin");
    QTest::addColumn<QRect>("picture");
    QTest::newRow("letters many lines tall")
        << Boxes{QRectF(300, 900, 260, 300), QRectF(540, 650, 200, 240), QRectF(760, 400, 260, 260)} << 20 << QRect();
    // A notice set aslant, given letter by letter, each letter's box square
    // to the page and reaching over the text on either side of the gutter.
    Boxes aslant;
    for (int k = 0; k < 10; ++k)
        aslant.append(QRectF(480 + 40 * k, 900 - 30 * k, 70, 45));
    QTest::newRow("a pale notice set aslant") << aslant << 12 << QRect();
    // Two of its letters over the edge of a picture in the left column,
    // their boxes reaching on into the gutter and over it.
    QTest::newRow("pale letters over a picture's edge")
        << Boxes{QRectF(560, 760, 80, 45), QRectF(590, 715, 80, 45)} << 12 << QRect(300, 600, 305, 300);
}

void SuggestTest::aWatermarkIsNoWord()
{
    QFETCH(Boxes, letters);
    QFETCH(int, glyphMargin);
    QFETCH(QRect, picture);
    const Boxes columns = textblocks::block(QRect(150, 150, 460, 1350)) + textblocks::block(QRect(665, 150, 460, 1350));
    QImage image = pictured(columns, portrait, {});
    QPainter painter(&image);
    painter.fillRect(picture, QColor(60, 60, 60));
    for (const QRectF &letter : letters)
        painter.fillRect(letter.adjusted(glyphMargin, glyphMargin, -glyphMargin, -glyphMargin), QColor(225, 225, 225));
    painter.end();

    const linesuggestion::Lines lines = linesuggestion::suggest(columns + letters, image, portrait);
    expectIn(lines.vertical, portrait.width(), Gaps{{610, 665}});
    QVERIFY(lines.horizontal.isEmpty());
}

void SuggestTest::wordsAsTheConverterWritesThem()
{
    const QByteArray html
        = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Page 1</title>\n"
          "</head>\n<body>\n"
          "<span style=\"left: 120.5px; top: 80.0px; width: 60.2px; height: 18.0px;\">Tom&amp;Jerry</span>\n"
          "<span style=\"left: 10.0px; top: 9.5px; height: 18.0px;\">unmeasured</span>\n"
          "<span style=\"left: 700.0px; top: 80.0px; width: 0.0px; height: 18.0px;\">empty</span>\n"
          "<span style=\"left: 0.0px; top: 200.0px; width: 44.0px; height: 20.5px;\">&lt;b&gt;</span>\n"
          "</body>\n</html>\n";
    QCOMPARE(pagewords::fromHtml(html), (Boxes{QRectF(120.5, 80, 60.2, 18), QRectF(0, 200, 44, 20.5)}));
    QVERIFY(pagewords::read(QStringLiteral("/no/such/text_pg_0001.htm")).isEmpty());
}

QTEST_GUILESS_MAIN(SuggestTest)
#include "tst_suggest.moc"
