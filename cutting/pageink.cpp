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

// A scan's rows and columns may carry a speck or two of dust and still be
// blank.
int specks(int length)
{
    return std::max(2, length / 300);
}

// How long a blank stretch of a column must be to count as open: a few
// lines of text, so that the spaces between lines and words do not count.
int longBlankRun(int height)
{
    return std::max(4, int(height * 0.03));
}

// A scan's column is open when it is blank over this share of the rows.
constexpr double openShare = 0.65;

// The page at half its size each way, each pixel the darkest of the four it
// stands for: a thin stroke stays, and every later pass has a quarter of
// the pixels to read.
QImage halved(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const int width = gray.width() / 2;
    const int height = gray.height() / 2;
    QImage half(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const uchar *upper = gray.constScanLine(2 * y);
        const uchar *lower = gray.constScanLine(2 * y + 1);
        uchar *line = half.scanLine(y);
        for (int x = 0; x < width; ++x) {
            line[x] = std::min(std::min(upper[2 * x], upper[2 * x + 1]), std::min(lower[2 * x], lower[2 * x + 1]));
        }
    }
    return half;
}

} // namespace

PageInk PageInk::fromWords(const QVector<QRectF> &words, QSize pageSize)
{
    PageInk ink;
    ink.m_fromWords = true;
    ink.m_width = std::max(0, pageSize.width());
    ink.m_height = std::max(0, pageSize.height());
    QVector<double> heights;
    for (const QRectF &word : words) {
        const int left = std::clamp(int(std::floor(word.left())), 0, ink.m_width);
        const int right = std::clamp(int(std::ceil(word.right())), 0, ink.m_width);
        const int top = std::clamp(int(std::floor(word.top())), 0, ink.m_height);
        const int bottom = std::clamp(int(std::ceil(word.bottom())), 0, ink.m_height);
        if (right <= left || bottom <= top)
            continue;
        ink.m_words.append(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
        heights.append(bottom - top);
    }
    ink.m_lineHeight = median(heights);
    return ink;
}

PageInk PageInk::fromImage(const QImage &image)
{
    PageInk ink;
    if (image.width() < 2 || image.height() < 2)
        return ink;
    const QImage gray = halved(image);
    const int width = gray.width();
    const int height = gray.height();

    std::array<qint64, 256> histogram{};
    for (int y = 0; y < height; ++y) {
        const uchar *line = gray.constScanLine(y);
        for (int x = 0; x < width; ++x)
            ++histogram[line[x]];
    }
    auto level = [&](double share) {
        const qint64 wanted = qint64(share * double(width) * height);
        qint64 seen = 0;
        for (int value = 0; value < 256; ++value) {
            seen += histogram[value];
            if (seen > wanted)
                return value;
        }
        return 255;
    };
    // Most of a page is paper; its darkest few pixels are the ink. Halfway
    // between them leaves a scan's grey gutter shadow and its speckle on the
    // paper's side.
    const int paper = level(0.90);
    const int darkest = level(0.005);
    ink.m_width = width;
    ink.m_height = height;
    ink.m_ink.assign(std::size_t(width) * height, 0);
    if (paper - darkest < 48)
        return ink;
    const int threshold = (paper + darkest) / 2;
    for (int y = 0; y < height; ++y) {
        const uchar *line = gray.constScanLine(y);
        std::uint8_t *mask = ink.m_ink.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            mask[x] = line[x] < threshold;
    }

    // Lines of text are the runs of rows with ink.
    const Rows rows = ink.rows();
    QVector<double> runs;
    int run = 0;
    for (int y = 0; y <= height; ++y) {
        if (y < height && !rows.blank[y]) {
            ++run;
        } else if (run > 0) {
            runs.append(run);
            run = 0;
        }
    }
    ink.m_lineHeight = median(runs);
    return ink;
}

PageInk::Rows PageInk::rows() const
{
    Rows rows;
    rows.mass.fill(0, m_height);
    rows.blank.fill(true, m_height);
    if (m_fromWords) {
        QVector<QPair<int, int>> spans;
        spans.reserve(m_words.size());
        for (const QRect &word : m_words) {
            spans.append({word.top(), word.bottom() + 1});
            for (int y = word.top(); y <= word.bottom(); ++y)
                rows.mass[y] += word.width();
        }
        const QVector<int> cover = coverage(spans, m_height);
        for (int y = 0; y < m_height; ++y)
            rows.blank[y] = cover[y] == 0;
        return rows;
    }
    const int noise = specks(m_width);
    for (int y = 0; y < m_height && !m_ink.empty(); ++y) {
        const std::uint8_t *mask = m_ink.data() + std::size_t(y) * m_width;
        const int count = int(std::count(mask, mask + m_width, std::uint8_t(1)));
        rows.mass[y] = count;
        rows.blank[y] = count <= noise;
    }
    return rows;
}

PageInk::Columns PageInk::columns(int top, int bottom) const
{
    Columns columns;
    columns.mass.fill(0, m_width);
    columns.open.fill(true, m_width);
    columns.crossing.fill(0, m_width);
    top = std::clamp(top, 0, m_height);
    bottom = std::clamp(bottom, top, m_height);

    if (m_fromWords) {
        QVector<QPair<int, int>> within;
        QVector<QPair<int, int>> all;
        for (const QRect &word : m_words) {
            const QPair<int, int> span{word.left(), word.right() + 1};
            all.append(span);
            // A word belongs to the rows its middle stands in.
            const int middle = (word.top() + word.bottom()) / 2;
            if (middle < top || middle >= bottom)
                continue;
            within.append(span);
            for (int x = word.left(); x <= word.right(); ++x)
                columns.mass[x] += word.height();
        }
        const QVector<int> cover = coverage(within, m_width);
        for (int x = 0; x < m_width; ++x)
            columns.open[x] = cover[x] == 0;
        columns.crossing = coverage(all, m_width);
        return columns;
    }

    if (m_ink.empty())
        return columns;
    // Per column: the ink, and the rows that lie in long blank stretches.
    const int longRun = longBlankRun(m_height);
    std::vector<int> run(m_width, 0);
    std::vector<int> openRows(m_width, 0);
    std::vector<int> inkInRows(m_width, 0);
    for (int y = 0; y < m_height; ++y) {
        const std::uint8_t *mask = m_ink.data() + std::size_t(y) * m_width;
        const bool inside = y >= top && y < bottom;
        for (int x = 0; x < m_width; ++x) {
            columns.crossing[x] += mask[x];
            if (!inside)
                continue;
            if (mask[x]) {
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
        columns.open[x] = inkInRows[x] <= noise || openRows[x] >= openShare * (bottom - top);
    }
    return columns;
}
