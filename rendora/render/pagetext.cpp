#include "rendora/render/pagetext.h"

#include <poppler-qt6.h>

#include <QRectF>
#include <QString>

#include <charconv>
#include <cmath>

// What QString::number(value, 'f', 1) writes, at a tenth of its cost: a page
// of a manual has thousands of words, four numbers each, and formatting them
// was a twentieth of the whole run on a manual's pages. Both write the exact decimal
// value rounded to a tenth; at an exact tie (a value ending in .25 or .75) Qt
// rounds away from zero where to_chars would round to even, and Qt writes
// -0 as 0.
void appendPixels(QString &html, double value)
{
    const double quarters = value * 4;
    if (std::fabs(quarters) < 1e15 && quarters == std::floor(quarters) && static_cast<long long>(quarters) % 2 != 0)
        value += std::copysign(0.01, value);
    if (value == 0)
        value = 0;
    char text[400]; // the longest double written with one decimal
    const char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
    html += QLatin1String(text, end - text);
    html += QLatin1String("px");
}

QString escapeHtml(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
                escaped += c;
        }
    }
    return escaped;
}

QByteArray pageTextHtml(const Poppler::Page *page, double pixelsPerPoint, QSize imageSize, int pageNumber)
{
    QString html;
    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    html += QStringLiteral("<title>Page %1</title>\n").arg(pageNumber);
    html += QStringLiteral("<style>\nbody { position: relative; margin: 0; width: %1px; height: %2px; }\n"
                           "span { position: absolute; white-space: pre; }\n</style>\n")
                .arg(imageSize.width())
                .arg(imageSize.height());
    html += QLatin1String("</head>\n<body>\n");
    // textList() already works in the page as shown: crop box, turned by /Rotate.
    const std::vector<std::unique_ptr<Poppler::TextBox>> words
        = page ? page->textList() : std::vector<std::unique_ptr<Poppler::TextBox>>();
    for (const auto &word : words) {
        const QRectF box = word->boundingBox();
        html += QLatin1String("<span style=\"left: ");
        appendPixels(html, box.left() * pixelsPerPoint);
        html += QLatin1String("; top: ");
        appendPixels(html, box.top() * pixelsPerPoint);
        html += QLatin1String("; width: ");
        appendPixels(html, box.width() * pixelsPerPoint);
        html += QLatin1String("; height: ");
        appendPixels(html, box.height() * pixelsPerPoint);
        html += QLatin1String(";\">");
        html += escapeHtml(word->text());
        html += QLatin1String("</span>\n");
    }
    html += QLatin1String("</body>\n</html>\n");
    return html.toUtf8();
}
