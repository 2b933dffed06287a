/*
 * Generates a synthetic book whose true gutters are known. plans() draws page layouts from one
 * seeded generator, writePdf paints them with justified nonsense words, and scanned() turns a
 * rendered page image into a grey, dusty scan for writeScanPdf. Every helper takes the generator
 * by reference, so the order of calls fixes the content: the same seed and the same plans give the
 * same pages.
 */
#include "testbook.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <algorithm>

namespace testbook {

namespace {

// US Letter in points; a spread is two of them side by side.
const QSizeF letter(612, 792);
const QSizeF spread(1224, 792);
constexpr double fontSize = 10;
constexpr double linePitch = 12.5;

// Uniform in [low, high), since generateDouble is in [0, 1).
double between(QRandomGenerator &random, double low, double high)
{
    return low + random.generateDouble() * (high - low);
}

PagePlan twoColumns(QRandomGenerator &random, bool figure)
{
    PagePlan plan;
    plan.kind = figure ? Kind::Figure : Kind::TwoColumns;
    plan.size = letter;
    // The gutter's centre falls between 244.8 and 367.2 pt.
    const double middle = letter.width() * between(random, 0.40, 0.60);
    // At least 16 pt: the page number standing in it (two digits, 13 pt)
    // fits, so a line can pass it by.
    const double half = between(random, 8, 15);
    // Columns run from x 54 to 558 and y 72 to 740, split exactly at the gutter, so the gutter is
    // the only gap between them.
    plan.columns
        = {QRectF(QPointF(54, 72), QPointF(middle - half, 740)), QRectF(QPointF(middle + half, 72), QPointF(558, 740))};
    plan.gutterFrom = middle - half;
    plan.gutterTo = middle + half;
    plan.furniture = random.bounded(2) == 1;
    if (figure) {
        const double height = between(random, 120, 260);
        // The figure ends at 700 pt at most; a 260 pt figure starts between 110 and 440.
        const double top = between(random, 110, 700 - height);
        // 504 pt wide from x 54, so it spans both columns and the gutter.
        plan.figure = QRectF(54, top, 504, height);
    }
    return plan;
}

PagePlan spreadPage(QRandomGenerator &random)
{
    PagePlan plan;
    plan.kind = Kind::Spread;
    plan.size = spread;
    // With a 1224 pt spread the fold lies between 550.8 and 673.2 pt.
    plan.fold = spread.width() / 2 + spread.width() * between(random, -0.05, 0.05);
    const double inner = between(random, 45, 70);
    // Each column is at most 558 pt wide and stays inside 36 pt outer margins; with the fold at
    // 612 the left column starts at 54.
    plan.columns = {QRectF(QPointF(std::max(36.0, plan.fold - 558), 72), QPointF(plan.fold - inner, 740)),
                    QRectF(QPointF(plan.fold + inner, 72), QPointF(std::min(1188.0, plan.fold + 558), 740))};
    plan.gutterFrom = plan.fold - inner;
    plan.gutterTo = plan.fold + inner;
    plan.furniture = true;
    return plan;
}

// Uses no random numbers, so it consumes no draws. Its gutter stays 0 to 0, so hasGutter is false,
// and its fold stays -1, so scanned draws no binding shadow.
PagePlan singleLeaf()
{
    PagePlan plan;
    plan.kind = Kind::SingleLeaf;
    plan.size = letter;
    plan.columns = {QRectF(QPointF(72, 72), QPointF(540, 740))};
    plan.furniture = true;
    return plan;
}

QString word(QRandomGenerator &random)
{
    static const char *const syllables[] = {"ka", "lo",  "min", "te",  "ra", "sun", "ve", "dor", "pa",
                                            "li", "qua", "no",  "zer", "bi", "tha", "mo", "rin", "es"};
    QString text;
    // One to four syllables, each picked from all 18 entries.
    const int count = 1 + random.bounded(4);
    for (int i = 0; i < count; ++i)
        text += QLatin1String(syllables[random.bounded(18)]);
    return text;
}

// Lines of justified text filling `area`, except where `avoid` is.
void setText(QPainter &painter, const QRectF &area, const QRectF &avoid, QRandomGenerator &random)
{
    // Measured on the painter's device, so widths match what the PDF draws.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double space = metrics.horizontalAdvance(QLatin1Char(' '));
    // The first baseline sits one font size below the column top; later ones follow every 12.5 pt
    // until the bottom is passed.
    for (double baseline = area.top() + fontSize; baseline <= area.bottom(); baseline += linePitch) {
        // A line's band, from its cap height to 3 pt below the baseline, is skipped when it comes
        // within 6 pt of the figure. A default QRectF is invalid, so pages without a figure skip
        // nothing.
        if (avoid.isValid() && baseline + 3 >= avoid.top() - 6 && baseline - fontSize <= avoid.bottom() + 6)
            continue;
        QStringList words;
        QList<double> widths;
        double used = 0;
        // Words are added until the next one would overflow; that last word is dropped, but its
        // draws are still used.
        while (true) {
            const QString next = word(random);
            const double width = metrics.horizontalAdvance(next);
            const double needed = used + (words.isEmpty() ? 0 : space) + width;
            if (needed > area.width())
                break;
            words.append(next);
            widths.append(width);
            used = needed;
        }
        // Only when even the first word is wider than the column.
        if (words.isEmpty())
            continue;
        // Justified: the last word ends at the column's right edge.
        double gap = space;
        if (words.size() > 1) {
            double letters = 0;
            for (double width : widths)
                letters += width;
            // A 200 pt column holding 170 pt of letters in 4 words gets 10 pt gaps. A lone word
            // keeps a normal space and so is not stretched to the edge.
            gap = (area.width() - letters) / (words.size() - 1);
        }
        double x = area.left();
        for (int i = 0; i < words.size(); ++i) {
            painter.drawText(QPointF(x, baseline), words[i]);
            x += widths[i] + gap;
        }
    }
}

void drawFigure(QPainter &painter, const QRectF &figure, QRandomGenerator &random)
{
    // Saved and restored so the figure's pen and brush don't reach the text and furniture drawn
    // later.
    painter.save();
    painter.fillRect(figure, QColor(225, 232, 240));
    painter.setPen(QPen(QColor(40, 60, 90), 1.5));
    painter.drawRect(figure);
    for (int i = 0; i < 6; ++i) {
        // Centres stay 30 pt inside the frame and circles have a 25 pt radius, so every circle
        // stays within the figure.
        const QPointF centre(between(random, figure.left() + 30, figure.right() - 30),
                             between(random, figure.top() + 30, figure.bottom() - 30));
        painter.setBrush(QColor::fromHsv(random.bounded(360), 160, 200));
        painter.drawEllipse(centre, 25, 25);
    }
    // A jagged line sampled every 12 pt across the figure.
    QPointF last(figure.left(), figure.bottom() - 10);
    for (double x = figure.left(); x <= figure.right(); x += 12) {
        const QPointF next(x, between(random, figure.top() + 10, figure.bottom() - 10));
        painter.drawLine(last, next);
        last = next;
    }
    painter.restore();
}

void drawPage(QPainter &painter, const PagePlan &plan, QRandomGenerator &random)
{
    // Text is set first, leaving a clear band, then the figure is painted into it.
    for (const QRectF &column : plan.columns)
        setText(painter, column, plan.figure, random);
    if (plan.figure.isValid())
        drawFigure(painter, plan.figure, random);
    if (!plan.furniture)
        return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QRectF first = plan.columns.first();
    const QRectF last = plan.columns.last();
    // The running head sits at y 50, above the columns' top at 72; chapters run from 1 to 29.
    painter.drawText(QPointF(first.left(), 50), QStringLiteral("Chapter %1").arg(random.bounded(1, 30)));
    // 1 to 99, so at most two digits.
    const QString number = QString::number(random.bounded(1, 100));
    if (plan.kind == Kind::Spread) {
        // A spread carries a number at each outer corner: left-aligned on the left column,
        // right-aligned on the right one.
        painter.drawText(QPointF(first.left(), 770), number);
        painter.drawText(QPointF(last.right() - metrics.horizontalAdvance(number), 770), number);
    } else {
        // Centred under the page, which on a two-column page is the gutter.
        const double middle = plan.hasGutter() ? (plan.gutterFrom + plan.gutterTo) / 2 : plan.size.width() / 2;
        painter.drawText(QPointF(middle - metrics.horizontalAdvance(number) / 2, 770), number);
    }
}

} // namespace

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::TwoColumns:
        return QStringLiteral("two columns");
    case Kind::Figure:
        return QStringLiteral("figure across the columns");
    case Kind::Spread:
        return QStringLiteral("spreads, fold drifting 5 %");
    case Kind::SingleLeaf:
        return QStringLiteral("single leaves among spreads");
    }
    // Reached only for a value outside the four kinds.
    return QString();
}

// Layout is count two-column pages, then count figure pages, then count spreads with a single leaf
// after spreads 0, 3, 6 and so on. For count 4 that makes 4 + 4 + 4 + 2 = 14 pages.
QList<PagePlan> plans(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<PagePlan> pages;
    for (int i = 0; i < count; ++i)
        pages.append(twoColumns(random, false));
    for (int i = 0; i < count; ++i)
        pages.append(twoColumns(random, true));
    // A book of spreads with a single leaf every few pages.
    for (int i = 0; i < count; ++i) {
        pages.append(spreadPage(random));
        if (i % 3 == 0)
            pages.append(singleLeaf());
    }
    return pages;
}

bool writePdf(const QString &path, const QList<PagePlan> &plans, quint32 seed)
{
    // The first plan supplies the first page size, so an empty book cannot be started.
    if (plans.isEmpty())
        return false;
    QRandomGenerator random(seed);
    QPdfWriter writer(path);
    // At 72 dpi one device unit is one point, so the plans' coordinates are used unscaled.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    // Set before the painter begins, so the first page already has its size. Later pages change
    // size just before newPage.
    writer.setPageSize(QPageSize(plans.first().size, QPageSize::Point));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Serif"));
    // At 72 dpi, 10 pixels are 10 pt, matching fontSize.
    font.setPixelSize(int(fontSize));
    painter.setFont(font);
    for (int i = 0; i < plans.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(plans[i].size, QPageSize::Point));
            writer.newPage();
        }
        drawPage(painter, plans[i], random);
    }
    return painter.end();
}

QImage scanned(const QImage &page, const PagePlan &plan, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage scan = page.convertToFormat(QImage::Format_Grayscale8);
    // Converts points to image pixels; a 150 dpi render of a Letter page is 1275 px wide, about
    // 2.08 px per point.
    const double pixelsPerPoint = scan.width() / plan.size.width();
    // Each sheet gets a paper tone from 226 to 241.
    const int paper = 226 + random.bounded(16);
    for (int y = 0; y < scan.height(); ++y) {
        uchar *line = scan.scanLine(y);
        for (int x = 0; x < scan.width(); ++x) {
            // Paper takes the sheet's tone and a little grain; ink stays dark.
            int value = line[x] * paper / 255 + int(random.bounded(9)) - 4;
            // Only spreads have a positive fold.
            if (plan.fold > 0) {
                const double fromFold = std::abs(x / pixelsPerPoint - plan.fold);
                if (fromFold < 40)
                    value -= int(55 * (1 - fromFold / 40));
            }
            line[x] = uchar(std::clamp(value, 0, 255));
        }
    }
    QPainter painter(&scan);
    // Sixty dark specks, each 1 to 3 px square, at random places.
    for (int i = 0; i < 60; ++i) {
        const int side = 1 + random.bounded(3);
        painter.fillRect(QRect(random.bounded(scan.width()), random.bounded(scan.height()), side, side),
                         QColor(30, 30, 30));
    }
    return scan;
}

bool writeScanPdf(const QString &path, const QList<QImage> &images, const QList<PagePlan> &plans)
{
    // Each image needs its own plan's page size, so the two lists must pair up.
    if (images.isEmpty() || images.size() != plans.size())
        return false;
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(plans.first().size, QPageSize::Point));
    QPainter painter(&writer);
    for (int i = 0; i < images.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(plans[i].size, QPageSize::Point));
            writer.newPage();
        }
        // The image is stretched to the plan's page size, whatever its pixel resolution.
        painter.drawImage(QRectF(QPointF(0, 0), plans[i].size), images[i]);
    }
    return painter.end();
}

} // namespace testbook
