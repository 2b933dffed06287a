#include "cutting/pageink.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Counts per index from intervals [from, to): +1 at from, -1 at to, summed.
QVector<int> coverage(const QVector<QPair<int, int>> &intervals, int size)
{
    QVector<int> steps(size + 1, 0);
    for (const auto &[from, to] : intervals) {
        ++steps[from];
        --steps[to];
    }
    QVector<int> counts(size, 0);
    int running = 0;
    for (int i = 0; i < size; ++i) {
        running += steps[i];
        counts[i] = running;
    }
    return counts;
}

// How long a blank stretch of a column must be to count towards its being
// open: a few lines of text, so that the spaces between lines do not count.
int longBlankRun(int height)
{
    return std::max(4, int(height * 0.03));
}

// A column is open when it is blank over this share of the rows and its ink
// lies in at most this many stretches, ink closer than a tenth of the rows
// counting as one: a picture across a gutter may take the rest (with a
// speck of dust or two), but a column down through a comic's panels,
// crossing the borders of every row of them, is no gutter.
constexpr double openShare = 0.55;

// Dust, as the content's bounds see it: a patch of ink of at most this many
// pixels, no longer than this either way (measured pixels of a page at 150
// pixels per inch measured at half that: 1.4 mm). A speck of dust, blurred by
// the scan and the render, makes such a patch. So may a full stop standing
// apart from its word, which only ends up outside the bounds at the very end
// of the longest line, by less than the margin a trim keeps.
constexpr int dustPixels = 12;
constexpr int dustExtent = 4;
constexpr int openStretches = 3;
constexpr double stretchGapShare = 0.10;

// A word's box taller than this many lines of text is a watermark's letter:
// a title's type is two or three lines tall, a drop capital three.
constexpr double watermarkLines = 5;

// A colour pixel's darkest channel: a pale blue sky or a yellow mark is as
// far from white paper as its colour is, which its brightness hides.
int deepest(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

// The image at half its size each way, each pixel the darkest of the four it
// stands for, so that a thin stroke stays. A page image is read once, in
// its own format where it is grey or 32-bit colour, as the converter writes.
QImage halved(const QImage &image)
{
    const int width = image.width() / 2;
    const int height = image.height() / 2;
    QImage half(width, height, QImage::Format_Grayscale8);
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < height; ++y) {
            const uchar *upper = image.constScanLine(2 * y);
            const uchar *lower = image.constScanLine(2 * y + 1);
            uchar *line = half.scanLine(y);
            for (int x = 0; x < width; ++x)
                line[x] = std::min(std::min(upper[2 * x], upper[2 * x + 1]), std::min(lower[2 * x], lower[2 * x + 1]));
        }
        return half;
    }
    const QImage colour = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto *upper = reinterpret_cast<const QRgb *>(colour.constScanLine(2 * y));
        const auto *lower = reinterpret_cast<const QRgb *>(colour.constScanLine(2 * y + 1));
        uchar *line = half.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int darkest = std::min(std::min(deepest(upper[2 * x]), deepest(upper[2 * x + 1])),
                                         std::min(deepest(lower[2 * x]), deepest(lower[2 * x + 1])));
            line[x] = uchar(darkest);
        }
    }
    return half;
}

// Marks the ink of `gray` in `mask`: every pixel that is not near-white,
// that is, clearly darker than the paper around it. The paper is the
// brightest tenth of each column, so that a scan's grey binding shadow
// counts as paper; it is never taken for darker than a shadow can make it,
// so that a grey picture still counts as ink. Marks in `clear` the ink that
// is darker than half-way between the paper and the darkest ink. False, and
// nothing marked, where the image is all of one tone.
bool markInk(const QImage &gray, std::vector<std::uint8_t> &mask, std::vector<std::uint8_t> &clear)
{
    const int width = gray.width();
    const int height = gray.height();
    // Every fourth row is plenty to know a column's paper.
    std::vector<std::uint16_t> columnLevels(std::size_t(width) * 256, 0);
    std::array<qint64, 256> histogram{};
    int sampled = 0;
    for (int y = 0; y < height; y += 4, ++sampled) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            ++columnLevels[std::size_t(x) * 256 + line[x]];
            ++histogram[line[x]];
        }
    }
    auto level = [](auto counts, qint64 total, double share) {
        const qint64 wanted = qint64(share * double(total));
        qint64 seen = 0;
        for (int value = 0; value < 256; ++value) {
            seen += counts[value];
            if (seen > wanted)
                return value;
        }
        return 255;
    };
    const qint64 samples = qint64(sampled) * width;
    const int paper = level(histogram.data(), samples, 0.90);
    const int darkest = level(histogram.data(), samples, 0.005);
    if (paper - darkest < 48)
        return false;
    const int margin = std::max(24, (paper - darkest) / 4);
    std::vector<int> threshold(width);
    for (int x = 0; x < width; ++x) {
        const int columnPaper = level(columnLevels.data() + std::size_t(x) * 256, sampled, 0.90);
        threshold[x] = std::clamp(columnPaper, paper - 80, paper) - margin;
    }
    const int clearLevel = (paper + darkest) / 2;
    for (int y = 0; y < height; ++y) {
        const uchar *line = gray.constScanLine(y);
        std::uint8_t *row = mask.data() + std::size_t(y) * width;
        std::uint8_t *clearRow = clear.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            row[x] |= std::uint8_t(line[x] < threshold[x]);
            clearRow[x] = std::uint8_t(line[x] < clearLevel);
        }
    }
    return true;
}

// How many of the word boxes cover each pixel: none, one, or more.
std::vector<std::uint8_t> wordCover(const QVector<QRect> &boxes, int width, int height)
{
    std::vector<std::uint8_t> cover(std::size_t(width) * height, 0);
    for (const QRect &box : boxes) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            std::uint8_t *row = cover.data() + std::size_t(y) * width;
            for (int x = box.left(); x <= box.right(); ++x)
                row[x] = std::uint8_t(std::min(2, row[x] + 1));
        }
    }
    return cover;
}

// Whether the image shows ink in the part of `box` that no other word's box
// covers; true where other words cover all of it, as nothing then tells.
bool showsInkOfItsOwn(const std::vector<std::uint8_t> &ink, const std::vector<std::uint8_t> &cover, int width,
                      const QRect &box)
{
    bool hasOwnPart = false;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const std::size_t row = std::size_t(y) * width;
        for (int x = box.left(); x <= box.right(); ++x) {
            if (cover[row + x] == 1) {
                if (ink[row + x])
                    return true;
                hasOwnPart = true;
            }
        }
    }
    return !hasOwnPart;
}

// Calls `patch(bounds, pixels)` for every patch of `mask` (pixels touching
// side or corner), walked once; `pixels` are its pixels' indices.
template<typename Patch>
void forEachPatch(const std::vector<std::uint8_t> &mask, int width, int height, Patch patch)
{
    std::vector<std::uint8_t> seen(mask.size(), 0);
    std::vector<int> pending;
    std::vector<int> pixels;
    for (int start = 0; start < int(mask.size()); ++start) {
        if (!mask[std::size_t(start)] || seen[std::size_t(start)])
            continue;
        seen[std::size_t(start)] = 1;
        pending.assign(1, start);
        pixels.clear();
        int left = width, right = -1, top = height, bottom = -1;
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            pixels.push_back(at);
            const int x = at % width;
            const int y = at / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    const std::size_t next = std::size_t(ny) * width + nx;
                    if (mask[next] && !seen[next]) {
                        seen[next] = 1;
                        pending.push_back(int(next));
                    }
                }
            }
        }
        patch(QRect(QPoint(left, top), QPoint(right, bottom)), pixels);
    }
}

// What a walk of a patch found, per pixel.
enum Reached : std::uint8_t { NotWalked, HoldsSolid, WalkedWhole };

// The patch of `mask` holding `start`, walked nearest first until it reaches
// a pixel of `solid` or of a patch found to hold some: then false, and its
// pixels walked are marked so. Otherwise true, with its bounds and size.
bool walkWithoutSolid(const std::vector<std::uint8_t> &mask, const std::vector<std::uint8_t> &solid,
                      std::vector<std::uint8_t> &reached, int width, int height, int start, QRect *bounds, int *size)
{
    std::vector<int> walked(1, start);
    reached[std::size_t(start)] = WalkedWhole;
    bool holdsSolid = solid[std::size_t(start)] != 0;
    int left = width, right = -1, top = height, bottom = -1;
    for (std::size_t i = 0; i < walked.size() && !holdsSolid; ++i) {
        const int x = walked[i] % width;
        const int y = walked[i] / width;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1) && !holdsSolid; ++ny) {
            for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                const std::size_t next = std::size_t(ny) * width + nx;
                if (!mask[next] || reached[next] == WalkedWhole)
                    continue;
                if (solid[next] || reached[next] == HoldsSolid) {
                    holdsSolid = true;
                    break;
                }
                reached[next] = WalkedWhole;
                walked.push_back(int(next));
            }
        }
    }
    if (holdsSolid) {
        for (int at : walked)
            reached[std::size_t(at)] = HoldsSolid;
        return false;
    }
    *bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    *size = int(walked.size());
    return true;
}

// The runs of `from` .. `to` - 1 where `inked` holds, each from .. to - 1,
// gaps of at most `gap` closed, and so the blank of at most `gap` at either
// end, where a letter's side bearing or the room over a small letter leaves
// it.
template<typename Inked>
QVector<QPair<int, int>> closedRuns(int from, int to, int gap, Inked inked)
{
    QVector<QPair<int, int>> runs;
    for (int i = from; i < to; ++i) {
        if (!inked(i))
            continue;
        if (!runs.isEmpty() && i - runs.last().second <= gap)
            runs.last().second = i + 1;
        else
            runs.append({i, i + 1});
    }
    for (auto &[first, end] : runs) {
        if (first - from <= gap)
            first = from;
        if (to - end <= gap)
            end = to;
    }
    return runs;
}

// The parts of `box` that hold ink: the stretches of its columns with ink in
// its rows, each the stretch of rows with ink in those columns.
QVector<QRect> inkedParts(const std::vector<std::uint8_t> &ink, int width, const QRect &box, int gap)
{
    const auto at = [&](int x, int y) { return ink[std::size_t(y) * width + x] != 0; };
    QVector<QRect> parts;
    const auto columns = closedRuns(box.left(), box.right() + 1, gap, [&](int x) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            if (at(x, y))
                return true;
        }
        return false;
    });
    for (const QPair<int, int> &stretch : columns) {
        const int left = stretch.first;
        const int right = stretch.second;
        const auto rows = closedRuns(box.top(), box.bottom() + 1, gap, [&](int y) {
            for (int x = left; x < right; ++x) {
                if (at(x, y))
                    return true;
            }
            return false;
        });
        for (const auto &[top, bottom] : rows)
            parts.append(QRect(left, top, right - left, bottom - top));
    }
    return parts;
}

} // namespace

PageInk PageInk::measure(const QVector<QRectF> &words, const QImage &image, QSize pageSize)
{
    PageInk ink;
    const bool hasImage = image.width() >= 2 && image.height() >= 2;
    const QImage gray = hasImage ? halved(image) : QImage();
    ink.m_width = hasImage ? gray.width() : std::max(0, pageSize.width() / 2);
    ink.m_height = hasImage ? gray.height() : std::max(0, pageSize.height() / 2);
    ink.m_ink.assign(std::size_t(ink.m_width) * ink.m_height, 0);
    bool imageHasInk = false;
    if (hasImage) {
        ink.m_clearInk.assign(ink.m_ink.size(), 0);
        imageHasInk = markInk(gray, ink.m_ink, ink.m_clearInk);
    }

    // Words in the pixels measured here, each grown to whole pixels.
    const double sx = pageSize.width() > 0 ? double(ink.m_width) / pageSize.width() : 0;
    const double sy = pageSize.height() > 0 ? double(ink.m_height) / pageSize.height() : 0;
    QVector<QRect> boxes;
    QVector<double> heights;
    for (const QRectF &word : words) {
        const int left = std::clamp(int(std::floor(word.left() * sx)), 0, ink.m_width);
        const int right = std::clamp(int(std::ceil(word.right() * sx)), 0, ink.m_width);
        const int top = std::clamp(int(std::floor(word.top() * sy)), 0, ink.m_height);
        const int bottom = std::clamp(int(std::ceil(word.bottom() * sy)), 0, ink.m_height);
        if (right <= left || bottom <= top)
            continue;
        boxes.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
        heights.append(bottom - top);
    }
    if (!heights.isEmpty()) {
        ink.m_lineHeight = median(heights);
        // A watermark set across the text is no word of the page's own,
        // which a line may cut through: letters many lines tall ("Draft"),
        // or a notice set aslant in grey so pale that the image shows no ink
        // where its letters are (ACM's "Unpublished working draft"), each
        // letter's box, drawn square to the page, reaching over the text
        // beside it. Where there is an image it shows such letters as they
        // are, pale, or as dark as a picture. Text that no ink shows is no
        // word either.
        const std::vector<std::uint8_t> cover
            = imageHasInk ? wordCover(boxes, ink.m_width, ink.m_height) : std::vector<std::uint8_t>();
        // A word counts over the part of its box its letters stand in, the
        // gaps between them closed: a letter of a watermark over the edge of
        // a picture shows its ink there alone, not over the gutter or the
        // blank under the picture its box reaches into. Worked out for all
        // before any is filled, so that a word's box is never taken for ink
        // another shows.
        const int letterGap = std::max(2, int(ink.m_lineHeight / 3));
        for (const QRect &box : std::as_const(boxes)) {
            if (hasImage && box.height() > watermarkLines * ink.m_lineHeight)
                continue;
            if (!imageHasInk)
                ink.m_words.append(box);
            else if (showsInkOfItsOwn(ink.m_ink, cover, ink.m_width, box))
                ink.m_words += inkedParts(ink.m_ink, ink.m_width, box, letterGap);
        }
        for (const QRect &part : std::as_const(ink.m_words)) {
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::fill_n(ink.m_ink.begin() + std::ptrdiff_t(y) * ink.m_width + part.left(), part.width(), 1);
        }
        ink.m_wordCover = wordCover(ink.m_words, ink.m_width, ink.m_height);
        return ink;
    }
    // Without words, the lines of text are the runs of rows with ink.
    const Rows rows = ink.rows();
    QVector<double> runs;
    int run = 0;
    for (int y = 0; y <= ink.m_height; ++y) {
        if (y < ink.m_height && !rows.blank[y]) {
            ++run;
        } else if (run > 0) {
            runs.append(run);
            run = 0;
        }
    }
    ink.m_lineHeight = median(runs);
    return ink;
}

int PageInk::specks(int length)
{
    return std::max(2, length / 300);
}

PageInk::Rows PageInk::rows() const
{
    return rows(0, m_width);
}

PageInk::Rows PageInk::rows(int left, int right) const
{
    left = std::clamp(left, 0, m_width);
    right = std::clamp(right, left, m_width);
    Rows rows;
    rows.mass.fill(0, m_height);
    rows.blank.fill(true, m_height);
    QVector<QPair<int, int>> spans;
    spans.reserve(m_words.size());
    for (const QRect &word : m_words) {
        if (word.right() >= left && word.left() < right)
            spans.append({word.top(), word.bottom() + 1});
    }
    const QVector<int> words = coverage(spans, m_height);
    const int noise = specks(m_width);
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t *mask = m_ink.data() + std::size_t(y) * m_width;
        const int count = int(std::count(mask + left, mask + right, std::uint8_t(1)));
        rows.mass[y] = count;
        rows.blank[y] = count <= noise && words[y] == 0;
    }
    return rows;
}

PageInk::Columns PageInk::columns(int top, int bottom) const
{
    Columns columns;
    columns.mass.fill(0, m_width);
    columns.blank.fill(true, m_width);
    columns.open.fill(true, m_width);
    columns.ink.fill(0, m_width);
    columns.inkOutside.fill(0, m_width);
    top = std::clamp(top, 0, m_height);
    bottom = std::clamp(bottom, top, m_height);

    QVector<QPair<int, int>> spans;
    spans.reserve(m_words.size());
    for (const QRect &word : m_words)
        spans.append({word.left(), word.right() + 1});
    columns.words = coverage(spans, m_width);

    // Per column: the ink, the rows that lie in long blank stretches, and
    // the stretches of ink between them.
    const int longRun = longBlankRun(m_height);
    std::vector<int> run(m_width, 0);
    std::vector<int> openRows(m_width, 0);
    std::vector<int> inkInRows(m_width, 0);
    std::vector<int> stretches(m_width, 0);
    std::vector<int> lastInk(m_width, -1);
    const int stretchGap = std::max(longRun, int(stretchGapShare * (bottom - top)));
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t *mask = m_ink.data() + std::size_t(y) * m_width;
        const bool inside = y >= top && y < bottom;
        for (int x = 0; x < m_width; ++x) {
            columns.ink[x] += mask[x];
            if (!inside) {
                columns.inkOutside[x] += mask[x];
                continue;
            }
            if (mask[x]) {
                if (lastInk[x] < 0 || y - lastInk[x] > stretchGap)
                    ++stretches[x];
                lastInk[x] = y;
                ++inkInRows[x];
                if (run[x] >= longRun)
                    openRows[x] += run[x];
                run[x] = 0;
            } else {
                ++run[x];
            }
        }
    }
    const int noise = specks(bottom - top);
    for (int x = 0; x < m_width; ++x) {
        if (run[x] >= longRun)
            openRows[x] += run[x];
        columns.mass[x] = inkInRows[x];
        columns.blank[x] = inkInRows[x] <= noise;
        columns.open[x]
            = columns.blank[x] || (openRows[x] >= openShare * (bottom - top) && stretches[x] <= openStretches);
    }
    return columns;
}

PageInk::Span PageInk::onPage(int top, int bottom, int left, int right) const
{
    top = std::clamp(top, 0, m_height);
    left = std::clamp(left, 0, m_width);
    return {top, std::clamp(bottom, top, m_height), left, std::clamp(right, left, m_width)};
}

QVector<int> PageInk::inkAcross(int top, int bottom, int left, int right) const
{
    return countedAcross(m_ink, top, bottom, left, right);
}

QVector<int> PageInk::clearInkAcross(int top, int bottom, int left, int right) const
{
    return countedAcross(m_clearInk, top, bottom, left, right);
}

QVector<int> PageInk::countedAcross(const std::vector<std::uint8_t> &mask, int top, int bottom, int left,
                                    int right) const
{
    std::tie(top, bottom, left, right) = onPage(top, bottom, left, right);
    QVector<int> counts(right - left, 0);
    if (mask.empty())
        return counts;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t *row = mask.data() + std::size_t(y) * m_width + left;
        for (int x = 0; x < right - left; ++x)
            counts[x] += row[x];
    }
    return counts;
}

bool PageInk::partsAWord(int x, int top, int bottom) const
{
    if (m_clearInk.empty())
        return false;
    const auto inked = [](std::uint8_t pixel) { return pixel != 0; };
    return std::any_of(m_words.begin(), m_words.end(), [&](const QRect &word) {
        if (x <= word.left() || x >= word.right() || word.bottom() < top || word.top() >= bottom)
            return false;
        bool before = false;
        bool after = false;
        for (int y = word.top(); y <= word.bottom() && !(before && after); ++y) {
            const std::uint8_t *row = m_clearInk.data() + std::size_t(y) * m_width;
            before = before || std::any_of(row + word.left(), row + x, inked);
            after = after || std::any_of(row + x + 1, row + word.right() + 1, inked);
        }
        return before && after;
    });
}

QVector<int> PageInk::inkDown(int top, int bottom, int left, int right) const
{
    std::tie(top, bottom, left, right) = onPage(top, bottom, left, right);
    QVector<int> counts(bottom - top, 0);
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t *mask = m_ink.data() + std::size_t(y) * m_width;
        counts[y - top] = int(std::count(mask + left, mask + right, std::uint8_t(1)));
    }
    return counts;
}

double PageInk::wordShare(int top, int bottom, int left, int right) const
{
    std::tie(top, bottom, left, right) = onPage(top, bottom, left, right);
    long long inked = 0;
    long long inWords = 0;
    for (int y = top; y < bottom; ++y) {
        const std::size_t row = std::size_t(y) * m_width;
        for (int x = left; x < right; ++x) {
            inked += m_ink[row + x];
            inWords += m_ink[row + x] && !m_wordCover.empty() && m_wordCover[row + x] ? 1 : 0;
        }
    }
    return inked > 0 ? double(inWords) / double(inked) : 1.0;
}

QRect PageInk::contentBounds() const
{
    QRect bounds;
    for (const QRect &word : m_words)
        bounds |= word;
    const auto isDust = [](const QRect &patch, int size) {
        return size <= dustPixels && std::max(patch.width(), patch.height()) <= dustExtent;
    };
    // A speck of dust next to a letter is joined to it by the pale blur of
    // both; the clear ink keeps them apart. So the ink is read without the
    // specks of clear ink and the blur that touches them, and then whatever
    // holds no more than specks is read whole, as a speck or a word of
    // small print standing alone is.
    std::vector<std::uint8_t> solid(m_clearInk.size(), 0);
    std::vector<std::uint8_t> unspecked = m_ink;
    std::vector<int> specks; // a pixel of each
    forEachPatch(m_clearInk, m_width, m_height, [&](const QRect &patch, const std::vector<int> &pixels) {
        if (!isDust(patch, int(pixels.size()))) {
            for (int at : pixels)
                solid[std::size_t(at)] = 1;
            return;
        }
        specks.push_back(pixels.front());
        for (int at : pixels) {
            const int x = at % m_width;
            const int y = at / m_width;
            for (int ny = std::max(0, y - 1); ny <= std::min(m_height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(m_width - 1, x + 1); ++nx) {
                    const std::size_t near = std::size_t(ny) * m_width + nx;
                    if (!m_clearInk[near] || near == std::size_t(at))
                        unspecked[near] = 0;
                }
            }
        }
    });
    forEachPatch(unspecked, m_width, m_height, [&](const QRect &patch, const std::vector<int> &pixels) {
        if (!isDust(patch, int(pixels.size())))
            bounds |= patch;
    });
    std::vector<std::uint8_t> reached(m_ink.size(), NotWalked);
    for (int start : specks) {
        QRect patch;
        int size = 0;
        if (reached[std::size_t(start)] == NotWalked
            && walkWithoutSolid(m_ink, solid, reached, m_width, m_height, start, &patch, &size) && !isDust(patch, size))
            bounds |= patch;
    }
    return bounds;
}
