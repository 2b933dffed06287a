// How well the suggestion cuts papers typeset for real: each PDF is rendered
// by the converter this tree builds, as the editor renders it, and each page
// is cut by the suggestion as "Suggest Cut Lines on Pages…" cuts it. The
// truth is the page's own reading order, the words as pdftotext reads its
// columns in the order the typesetter wrote them (pdftotext -raw -bbox: its
// default order reads the top of the right column before the rest of the
// left one where the left holds a displayed equation, and the last lines of
// the columns across); the pieces are read in plan order, each word in
// the piece that holds its middle. Each document is measured as it is, and
// scanned (its images speckled on grey paper, no words); the single-column
// documents also as a book of spreads behind a portrait cover, the fold
// drifting from spread to spread.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_papers [--misses] --two-column A.pdf ... --one-column B.pdf ...
//
// --misses lists every page that missed, as it is typeset and as a scan, and
// every spread that did, with its lines; --pages lists every page and spread
// so, to compare one rule with another.
//
// Printed: the share of words in reading order per document; the two-column
// pages cut exactly (every word in order, none crossed, a gutter line); the
// single-column pages and covers left whole; the spreads cut at their fold
// alone; words crossed by a line; pieces holding only a running head or page
// number; the suggestion's time a page, the page image already decoded.

#include "testbook.h"

#include "core/pagewords.h"
#include "cutting/cutplan.h"
#include "cutting/linesuggestion.h"
#include "cutting/savedplan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Word
{
    QRectF box; // fractions of the page
    QString text;
};

struct TruthPage
{
    QSizeF points;
    QVector<Word> words; // in reading order
    // Whether the page's first line, its numbers aside, is that of another
    // page of the paper, or begins or ends as another's does: a running head.
    bool headRepeats = false;
};

QVector<bool> lineNumbers(const QVector<Word> &words);
QVector<bool> headAndFoot(const QVector<Word> &words, bool headRepeats, const QVector<bool> &numbers);

// The height of a line of the page's text, and the top of its first line.
std::pair<double, double> lineAndTop(const QVector<Word> &words)
{
    QVector<double> heights;
    double top = 1;
    for (const Word &word : words) {
        heights.append(word.box.height());
        top = std::min(top, word.box.top());
    }
    std::sort(heights.begin(), heights.end());
    return {heights.at(heights.size() / 2), top};
}

// The words of the page's first line but its page numbers.
QString firstLineText(const QVector<Word> &words)
{
    if (words.isEmpty())
        return QString();
    const auto [line, top] = lineAndTop(words);
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QStringList first;
    for (const Word &word : words) {
        if (word.box.top() <= top + line && !number.match(word.text).hasMatch())
            first.append(word.text);
    }
    return first.join(QLatin1Char(' '));
}

// A page's words as it is read: the running head first and the footer last,
// wherever the typesetter wrote them, and between them the body in the order
// it was written.
QVector<Word> headBodyFoot(const QVector<Word> &words, bool headRepeats)
{
    const QVector<bool> furniture = headAndFoot(words, headRepeats, lineNumbers(words));
    QVector<Word> head, body, foot;
    for (int i = 0; i < words.size(); ++i)
        (!furniture[i] ? body : words[i].box.center().y() < 0.5 ? head : foot).append(words[i]);
    return head + body + foot;
}

// Whether the page's first line is set no larger than its text, as a
// running head is and a title is not.
bool firstLineIsSmall(const QVector<Word> &words)
{
    if (words.isEmpty())
        return false;
    const auto [line, top] = lineAndTop(words);
    QVector<double> heights;
    for (const Word &word : words) {
        if (word.box.top() <= top + line)
            heights.append(word.box.height());
    }
    std::sort(heights.begin(), heights.end());
    return heights.at(heights.size() / 2) <= 1.05 * line;
}

// Whether two first lines begin or end alike, either's start the other's
// start or end, over two words or more and a dozen characters: the running
// heads of facing pages, which carry the same journal or conference on the
// outer side and the authors or the title on the inner one.
bool shareAnEnd(const QString &a, const QString &b)
{
    const QStringList x = a.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList y = b.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int n = 2; n <= std::min(x.size(), y.size()); ++n) {
        for (const QStringList &part : {x.mid(0, n), x.mid(x.size() - n)}) {
            if (part.join(QLatin1Char(' ')).size() >= 12 && (part == y.mid(0, n) || part == y.mid(y.size() - n)))
                return true;
        }
    }
    return false;
}

// The page's words but a watermark's ("Draft" across TUGboat's drafts),
// whose letters stand many lines tall: no part of what the page says, nor
// of its reading order, and a cut through them loses nothing.
QVector<Word> withoutWatermark(QVector<Word> words)
{
    if (words.isEmpty())
        return words;
    const double line = lineAndTop(words).first;
    words.removeIf([line](const Word &word) { return word.box.height() > 5 * line; });
    return words;
}

// The page's words but a stamp set sideways down its outer margin (arXiv's
// identifier and date, a conference's name beside the first page's text):
// no part of what the page says, nor of its reading order, which pdftotext
// reads after the page's last line or before its first. One of its words is
// of six characters or more and at least thrice as tall as it is wide (a
// bracket beside an equation is as tall and narrow), in the outer tenth of
// the page; the stamp is all the words within that word's width, and stands
// clear of the rest, beside them all (a figure's label set sideways stands
// among the text).
QVector<Word> withoutMarginStamp(QVector<Word> words)
{
    for (const Word &word : std::as_const(words)) {
        const QRectF &box = word.box;
        const bool left = box.center().x() < 0.1;
        if ((!left && box.center().x() <= 0.9) || word.text.size() < 6 || box.height() <= 3 * box.width())
            continue;
        const auto inStamp = [&](const Word &other) {
            return other.box.left() >= box.left() - 0.002 && other.box.right() <= box.right() + 0.002;
        };
        const bool clear = std::all_of(words.begin(), words.end(), [&](const Word &other) {
            return inStamp(other) || (left ? other.box.left() > box.right() : other.box.right() < box.left());
        });
        if (clear) {
            words.removeIf(inStamp);
            return words;
        }
    }
    return words;
}

// The page's words but those of a notice set aslant across it (ACM's
// "Unpublished working draft" over its drafts' text), which pdftotext gives
// letter by letter, each letter's box touching the one before at a corner,
// or a space apart: a run of such steps, up or down, rightwards, is no part
// of what the page says. `words` in the order the page draws them; `height`
// the page's, in points.
QVector<Word> withoutAslantText(const QVector<Word> &words, double height)
{
    const double touch = 1.5 / height;
    auto steps = [touch](const QRectF &from, const QRectF &to) {
        const bool rightwards = to.left() > from.left() + 0.2 * from.width() && to.left() < from.right();
        const bool up = to.bottom() < from.top() + touch && from.top() - to.bottom() < from.height();
        const bool down = to.top() > from.bottom() - touch && to.top() - from.bottom() < from.height();
        return rightwards && (up || down);
    };
    constexpr int leastRun = 5;
    QVector<bool> aslant(words.size(), false);
    int runStart = 0;
    for (int i = 1; i <= words.size(); ++i) {
        if (i < words.size() && steps(words[i - 1].box, words[i].box))
            continue;
        if (i - runStart >= leastRun)
            std::fill(aslant.begin() + runStart, aslant.begin() + i, true);
        runStart = i;
    }
    QVector<Word> kept;
    for (int i = 0; i < words.size(); ++i) {
        if (!aslant[i])
            kept.append(words[i]);
    }
    return kept;
}

QVector<TruthPage> readingOrder(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(120000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re"));
    QVector<TruthPage> pages;
    for (const QString &chunk : html.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch size = page.match(chunk);
        if (!size.hasMatch())
            continue;
        TruthPage truth;
        truth.points = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        auto it = word.globalMatch(chunk);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const double w = truth.points.width(), h = truth.points.height();
            // A word set turned half round has its box given from right to
            // left.
            truth.words.append({QRectF(QPointF(m.captured(1).toDouble() / w, m.captured(2).toDouble() / h),
                                       QPointF(m.captured(3).toDouble() / w, m.captured(4).toDouble() / h))
                                    .normalized(),
                                m.captured(5)});
        }
        truth.words = withoutWatermark(withoutMarginStamp(withoutAslantText(truth.words, truth.points.height())));
        pages.append(truth);
    }
    QStringList firstLines;
    QHash<QString, int> pagesWithFirstLine;
    for (const TruthPage &truth : pages) {
        firstLines.append(firstLineText(truth.words));
        ++pagesWithFirstLine[firstLines.last()];
    }
    for (int i = 0; i < pages.size(); ++i) {
        TruthPage &truth = pages[i];
        bool sharesAnEnd = false;
        if (firstLineIsSmall(truth.words)) {
            for (int j = 0; j < pages.size() && !sharesAnEnd; ++j)
                sharesAnEnd = j != i && shareAnEnd(firstLines[i], firstLines[j]);
        }
        truth.headRepeats = !firstLines[i].isEmpty() && (pagesWithFirstLine.value(firstLines[i]) > 1 || sharesAnEnd);
        truth.words = headBodyFoot(truth.words, truth.headRepeats);
    }
    return pages;
}

QString pageFile(const QString &folder, int page, const char *suffix)
{
    return folder + QStringLiteral("/text_pg_%1.%2").arg(page, 4, 10, QLatin1Char('0')).arg(QLatin1String(suffix));
}

// The pieces' rectangles, as fractions of the page, in plan order.
QVector<QRectF> piecesOf(const linesuggestion::Lines &lines, QSize size)
{
    const SavedPage page = linesuggestion::pageOf(lines, pieces::Order::RowByRow);
    const PageLayout layout = savedplan::layoutOf(page, pieces::Order::RowByRow, size);
    QVector<QRectF> rects;
    for (const Piece &piece : layout.pieces) {
        const QRectF r = piece.rect;
        rects.append(
            QRectF(r.x() / size.width(), r.y() / size.height(), r.width() / size.width(), r.height() / size.height()));
    }
    return rects;
}

struct Measure
{
    int words = 0, inOrder = 0, crossed = 0, furniturePieces = 0;
    // The first words read before a word the page has before them, and the
    // first words a line crosses.
    QStringList early;
    QStringList cut;
    // Whether the words between the running head and the footer are all in
    // order: a page number in the head goes with the column below it.
    bool bodyInOrder = false;
    // Whether the page is read in columns; the last page of a paper may end
    // in its left one, or a page hold only floats across both.
    bool inColumns = false;
};

// The running head and the footer: the words of the page's first line where
// a gap of a line and a half parts it from the rest or it repeats another
// page's (NRC's, AGU's and MNRAS's classes set their heads less than a line
// over the text), and of its last line where a blank of 0.6 line parts it
// from the lines above. A footer or page number stands closer under the text
// than a head stands over it (Elsevier's and ASME's classes leave 0.7 line of
// blank), and the lines of the text stand less than 0.5 line apart. A
// word's box taller than a line and a half is a symbol's (MNRAS's '©'
// reaches 1.8 lines high): the footer's top is taken a line over its bottom.
// `numbers` are the page's line numbers, which run on down the margin beside
// the footer, a line apart: the blank over the footer is the text's.
QVector<bool> headAndFoot(const QVector<Word> &words, bool headRepeats, const QVector<bool> &numbers)
{
    QVector<bool> furniture(words.size(), false);
    if (words.isEmpty())
        return furniture;
    QVector<double> tops, bottoms;
    for (const Word &word : words) {
        tops.append(word.box.top());
        bottoms.append(word.box.bottom());
    }
    const auto [line, top] = lineAndTop(words);
    const double bottom = *std::max_element(bottoms.begin(), bottoms.end());
    // The blank over the footer is that under the text over it, not beside
    // it: a displayed equation may end a column lower than the other.
    double footLeft = 1, footRight = 0;
    for (int i = 0; i < words.size(); ++i) {
        if (!numbers[i] && bottoms[i] >= bottom - line) {
            footLeft = std::min(footLeft, words[i].box.left());
            footRight = std::max(footRight, words[i].box.right());
        }
    }
    double nextBelowHead = 1, nextAboveFoot = 0, footTop = bottom;
    QVector<double> footHeights;
    for (int i = 0; i < words.size(); ++i) {
        if (numbers[i])
            continue;
        if (tops[i] > top + line)
            nextBelowHead = std::min(nextBelowHead, tops[i]);
        if (bottoms[i] >= bottom - line) {
            footTop = std::min(footTop, bottoms[i] - tops[i] > 1.5 * line ? bottoms[i] - line : tops[i]);
            footHeights.append(bottoms[i] - tops[i]);
        } else if (words[i].box.right() > footLeft && words[i].box.left() < footRight) {
            nextAboveFoot = std::max(nextAboveFoot, bottoms[i]);
        }
    }
    // A footer in smaller type than the text needs a blank over it only
    // wider than the text's lines leave (ACM's stands 0.6 line under it).
    std::sort(footHeights.begin(), footHeights.end());
    const bool smallFoot = !footHeights.isEmpty() && footHeights.at(footHeights.size() / 2) < 0.85 * line;
    const double footBlank = (smallFoot ? 0.5 : 0.6) * line;
    // A caption under a picture at the head of the page, which has no words,
    // stands as far over the text as a head.
    static const QRegularExpression caption(QStringLiteral("^(fig\\.|figure|table)\\s+[0-9ivx]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList first;
    for (int i = 0; i < words.size(); ++i) {
        if (tops[i] <= top + line)
            first.append(words[i].text);
    }
    const bool apart = nextBelowHead - top > 2.5 * line && !caption.match(first.join(QLatin1Char(' '))).hasMatch();
    for (int i = 0; i < words.size(); ++i) {
        furniture[i] = (tops[i] <= top + line && (headRepeats || apart))
                       || (bottoms[i] >= bottom - line && footTop - nextAboveFoot > footBlank);
    }
    return furniture;
}

// The line numbers down a margin or a gutter: numbers in smaller type than
// the text, or counting on by one down the page, with a blank after them,
// at least three ending where the others do (a reference's number runs on
// into its text). A page of small type (ACM's drafts' references) has its
// line numbers no smaller than its text. They number the lines of
// a column, but no one reads them with it, and those of a right column, set
// in the gutter, may stand as close to the left column's lines as to its
// own: where they go is no part of the reading order.
QVector<bool> lineNumbers(const QVector<Word> &words)
{
    QVector<bool> numbers(words.size(), false);
    if (words.isEmpty())
        return numbers;
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    const double line = lineAndTop(words).first;
    const auto blankAfter = [&](const QRectF &box) {
        return std::none_of(words.begin(), words.end(), [&](const Word &word) {
            return word.box.left() > box.right() && word.box.left() < box.right() + 0.012
                   && word.box.top() < box.bottom() && word.box.bottom() > box.top();
        });
    };
    QVector<int> standing;
    for (int i = 0; i < words.size(); ++i) {
        if (number.match(words[i].text).hasMatch() && blankAfter(words[i].box))
            standing.append(i);
    }
    const auto sameEdge = [&](int i, int j) { return std::abs(words[j].box.right() - words[i].box.right()) < 0.001; };
    // Down the page, a number one more than the one over it at its edge,
    // over ten lines on end: a table of contents' page numbers repeat and
    // leap.
    QVector<bool> counted(words.size(), false);
    QVector<bool> inAColumn(words.size(), false);
    for (int i : standing) {
        if (inAColumn[i])
            continue;
        QVector<int> column;
        for (int j : standing) {
            if (sameEdge(i, j)) {
                column.append(j);
                inAColumn[j] = true;
            }
        }
        std::sort(column.begin(), column.end(), [&](int a, int b) { return words[a].box.top() < words[b].box.top(); });
        int runStart = 0;
        for (int k = 1; k <= column.size(); ++k) {
            if (k < column.size() && words[column[k]].text.toLongLong() == words[column[k - 1]].text.toLongLong() + 1)
                continue;
            if (k - runStart >= 10) {
                for (int m = runStart; m < k; ++m)
                    counted[column[m]] = true;
            }
            runStart = k;
        }
    }
    QVector<int> candidates;
    for (int i : standing) {
        if (words[i].box.height() < 0.8 * line || counted[i])
            candidates.append(i);
    }
    for (int i : candidates) {
        numbers[i] = std::count_if(candidates.begin(), candidates.end(), [&](int j) { return sameEdge(i, j); }) >= 3;
    }
    return numbers;
}

// The longest run of the pieces' words that keeps the page's order.
int longestInOrder(const QVector<int> &sequence)
{
    QVector<int> tails;
    for (int value : sequence) {
        auto it = std::lower_bound(tails.begin(), tails.end(), value);
        if (it == tails.end())
            tails.append(value);
        else
            *it = value;
    }
    return int(tails.size());
}

Measure measure(const TruthPage &truth, const QVector<QRectF> &pieces)
{
    Measure m;
    m.words = int(truth.words.size());
    QVector<QVector<int>> held(pieces.size());
    for (int i = 0; i < truth.words.size(); ++i) {
        const QRectF &box = truth.words[i].box;
        int holders = 0;
        for (const QRectF &piece : pieces) {
            const QRectF part = piece.intersected(box);
            holders += part.width() * part.height() > 0.15 * box.width() * box.height() ? 1 : 0;
        }
        m.crossed += holders > 1 ? 1 : 0;
        if (holders > 1 && m.cut.size() < 4)
            m.cut.append(truth.words[i].text);
        for (int p = 0; p < pieces.size(); ++p) {
            if (pieces[p].contains(box.center())) {
                held[p].append(i);
                break;
            }
        }
    }
    const QVector<bool> numbers = lineNumbers(truth.words);
    QVector<bool> furniture = headAndFoot(truth.words, truth.headRepeats, numbers);
    for (int i = 0; i < furniture.size(); ++i)
        furniture[i] = furniture[i] || numbers[i];
    // Where the line numbers go is no part of the reading order, and they
    // are not counted in it.
    m.words -= int(std::count(numbers.begin(), numbers.end(), true));
    QVector<int> sequence, body;
    for (int p = 0; p < held.size(); ++p) {
        for (int i : held[p]) {
            if (!numbers[i])
                sequence.append(i);
            if (!furniture[i])
                body.append(i);
        }
        const bool onlyFurniture
            = !held[p].isEmpty() && std::all_of(held[p].begin(), held[p].end(), [&](int i) { return furniture[i]; });
        m.furniturePieces += onlyFurniture && pieces.size() > 1 ? 1 : 0;
    }
    m.inOrder = longestInOrder(sequence);
    for (int i = 1; i < body.size() && m.early.size() < 4; ++i) {
        if (body[i] < body[i - 1])
            m.early.append(truth.words[body[i - 1]].text + QStringLiteral(">") + truth.words[body[i]].text);
    }
    m.bodyInOrder = longestInOrder(body) == body.size();
    // Read in columns, the text goes from the foot of one column up to the
    // head of the next, to the right of it: right of the last word read,
    // however narrow the columns (a page with wide margins has its columns
    // less than a third of its width apart).
    for (int i = 1; i < truth.words.size() && !m.inColumns; ++i) {
        const QRectF &from = truth.words[i - 1].box;
        const QRectF &to = truth.words[i].box;
        m.inColumns = !furniture[i - 1] && !furniture[i] && to.top() < from.top() - 0.1 && to.left() > from.right();
    }
    return m;
}

struct Totals
{
    int pages = 0, right = 0, words = 0, inOrder = 0, crossed = 0, furniture = 0;
    QList<double> ms;
    void add(const Measure &m, bool isRight)
    {
        ++pages;
        right += isRight ? 1 : 0;
        words += m.words;
        inOrder += m.inOrder;
        crossed += m.crossed;
        furniture += m.furniturePieces;
    }
};

void print(const char *what, const char *right, Totals t)
{
    std::sort(t.ms.begin(), t.ms.end());
    const double median = t.ms.isEmpty() ? 0 : t.ms.at(t.ms.size() / 2);
    std::printf("  %-34s %3d pages  %s %3d (%5.1f %%)  words in order %6.2f %%  crossed %d  head-only pieces %d  "
                "median %.1f ms\n",
                what, t.pages, right, t.right, t.pages ? 100.0 * t.right / t.pages : 0,
                t.words ? 100.0 * t.inOrder / t.words : 0, t.crossed, t.furniture, median);
}

// Scans a page image: grey paper, grain, dust.
QImage scan(const QImage &image, QSizeF points, quint32 seed, double fold = -1)
{
    testbook::PagePlan plan;
    plan.size = points;
    plan.fold = fold;
    return testbook::scanned(image, plan, seed);
}

void printPage(const QString &document, int page, const char *how, const linesuggestion::Lines &lines, const Measure &m,
               bool missed)
{
    QStringList vertical, horizontal, joined;
    for (float x : lines.vertical)
        vertical.append(QString::number(x, 'f', 3));
    for (float y : lines.horizontal)
        horizontal.append(QString::number(y, 'f', 3));
    for (const QRect &cells : lines.joined)
        joined.append(
            QStringLiteral("%1,%2-%3,%4").arg(cells.left()).arg(cells.top()).arg(cells.right()).arg(cells.bottom()));
    std::printf("    %s: %s page %d%s: vertical [%s] horizontal [%s] joined [%s]; %d of %d words in order, %d crossed, "
                "%d head-only pieces %s%s%s\n",
                missed ? "miss" : "page", qPrintable(document), page, how, qPrintable(vertical.join(' ')),
                qPrintable(horizontal.join(' ')), qPrintable(joined.join(' ')), m.inOrder, m.words, m.crossed,
                m.furniturePieces, qPrintable(m.early.join(' ')),
                m.cut.isEmpty() ? "" : "; crossed: ", qPrintable(m.cut.join(' ')));
}

// Whether a page came out as it should: in two columns, every word of its
// body in order, none crossed, and a line down its gutter unless its truth
// reads across; in one column, no line at all.
bool cutRight(bool twoColumn, const linesuggestion::Lines &lines, const Measure &m)
{
    return twoColumn ? m.bodyInOrder && m.crossed == 0 && (!lines.vertical.isEmpty() || !m.inColumns)
                     : lines.vertical.isEmpty() && lines.horizontal.isEmpty();
}

linesuggestion::Lines timed(const QVector<QRectF> &words, const QImage &image, QSize size, Totals &totals)
{
    QElapsedTimer timer;
    timer.start();
    const linesuggestion::Lines lines = linesuggestion::suggest(words, image, size);
    totals.ms.append(timer.nsecsElapsed() / 1e6);
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString converter = QCoreApplication::applicationDirPath() + QStringLiteral("/rendora");
    QTemporaryDir work;
    Totals text2, scan2, text1, scan1, spreads, covers;
    bool twoColumn = true;
    bool misses = false;
    bool allPages = false;
    int documentNumber = 0;
    std::printf("papers bench: pages rendered by the converter at 150 pixels per inch; scans are those images "
                "speckled, measured without words\n");
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--misses") || argument == QLatin1String("--pages")) {
            misses = true;
            allPages = allPages || argument == QLatin1String("--pages");
            continue;
        }
        if (argument == QLatin1String("--two-column") || argument == QLatin1String("--one-column")) {
            twoColumn = argument == QLatin1String("--two-column");
            continue;
        }
        const QString folder = work.filePath(QString::number(++documentNumber));
        QDir().mkpath(folder);
        QProcess render;
        render.start(converter, {QStringLiteral("-htmlformat"), argument, folder + QStringLiteral("/text.xml")});
        if (!render.waitForFinished(600000) || render.exitCode() != 0) {
            std::fprintf(stderr, "papers bench: %s could not be rendered\n", qPrintable(argument));
            return 1;
        }
        const QVector<TruthPage> truth = readingOrder(argument);
        Totals document;
        QList<QImage> images;
        for (int i = 0; i < truth.size(); ++i) {
            const QImage image(pageFile(folder, i + 1, "png"));
            images.append(image);
            const QVector<QRectF> words = pagewords::read(pageFile(folder, i + 1, "htm"));
            Totals &textTotals = twoColumn ? text2 : text1;
            const linesuggestion::Lines lines = timed(words, image, image.size(), textTotals);
            const Measure m = measure(truth[i], piecesOf(lines, image.size()));
            const bool right = cutRight(twoColumn, lines, m);
            textTotals.add(m, right);
            const bool missed = !right || m.furniturePieces > 0;
            if (misses && (allPages || missed))
                printPage(QFileInfo(argument).fileName(), i + 1, "", lines, m, missed);
            document.add(m, right);
            const QImage scanned = scan(image, truth[i].points, quint32(documentNumber * 100 + i));
            Totals &scanTotals = twoColumn ? scan2 : scan1;
            const linesuggestion::Lines scanLines = timed({}, scanned, scanned.size(), scanTotals);
            const Measure s = measure(truth[i], piecesOf(scanLines, scanned.size()));
            const bool scanRight = cutRight(twoColumn, scanLines, s);
            scanTotals.add(s, scanRight);
            const bool scanMissed = !scanRight || s.furniturePieces > 0;
            if (misses && (allPages || scanMissed))
                printPage(QFileInfo(argument).fileName(), i + 1, ", scanned", scanLines, s, scanMissed);
        }
        std::printf("  %-40s %s: %d pages, words in reading order %.2f %%, pages %s %d\n",
                    qPrintable(QFileInfo(argument).fileName()), twoColumn ? "two columns" : "one column ",
                    document.pages, 100.0 * document.inOrder / std::max(1, document.words),
                    twoColumn ? "cut exactly" : "left whole", document.right);
        if (twoColumn || images.size() < 3)
            continue;
        // A book of scanned spreads: the first page a portrait cover, then
        // pages side by side, the right one moved by up to 5 % of the width.
        const QImage cover = scan(images.first(), truth.first().points, quint32(documentNumber));
        const linesuggestion::Lines coverLines = timed({}, cover, cover.size(), covers);
        covers.add(measure(truth.first(), piecesOf(coverLines, cover.size())),
                   coverLines.vertical.isEmpty() && coverLines.horizontal.isEmpty());
        for (int i = 1; i + 1 < images.size(); i += 2) {
            const int w = images[i].width();
            const int drift = int(w * 0.05 * (((i * 37) % 21) - 10) / 10.0);
            QImage sheet(2 * w, images[i].height(), QImage::Format_RGB32);
            sheet.fill(Qt::white);
            QPainter painter(&sheet);
            painter.drawImage(drift, 0, images[i]);
            painter.drawImage(w + drift, 0, images[i + 1]);
            painter.end();
            const QSizeF points(2 * truth[i].points.width(), truth[i].points.height());
            const double fold = (w + drift) / double(sheet.width()) * points.width();
            const QImage scanned = scan(sheet, points, quint32(documentNumber * 1000 + i), fold);
            const linesuggestion::Lines lines = timed({}, scanned, scanned.size(), spreads);
            TruthPage both{points, {}, false};
            const double shift = double(drift) / sheet.width();
            double leftEnd = 0, rightStart = 1;
            for (const Word &word : truth[i].words) {
                both.words.append(
                    {QRectF(word.box.x() / 2 + shift, word.box.y(), word.box.width() / 2, word.box.height()),
                     word.text});
                leftEnd = std::max(leftEnd, both.words.last().box.right());
            }
            for (const Word &word : truth[i + 1].words) {
                both.words.append(
                    {QRectF(0.5 + word.box.x() / 2 + shift, word.box.y(), word.box.width() / 2, word.box.height()),
                     word.text});
                rightStart = std::min(rightStart, both.words.last().box.left());
            }
            Measure m = measure(both, piecesOf(lines, scanned.size()));
            const bool atFold = lines.vertical.size() == 1 && lines.horizontal.isEmpty()
                                && lines.vertical.first() > leftEnd && lines.vertical.first() < rightStart;
            // Cut at its fold, a spread's pieces are its pages: a blank page
            // bearing only its running foot is a page, no piece made of it.
            if (atFold)
                m.furniturePieces = 0;
            spreads.add(m, atFold);
            if (misses && (allPages || !atFold))
                printPage(QFileInfo(argument).fileName(), i + 1, " and the next, a scanned spread", lines, m, !atFold);
        }
    }
    print("two-column pages", "exact", text2);
    print("two-column pages, scanned", "exact", scan2);
    print("single-column pages", "whole", text1);
    print("single-column pages, scanned", "whole", scan1);
    print("covers before spreads, scanned", "whole", covers);
    print("spreads, scanned", "fold ", spreads);
    return 0;
}
