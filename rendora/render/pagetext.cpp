#include "rendora/render/pagetext.h"

#include <poppler-qt6.h>

#include <QRectF>
#include <QString>

namespace {

QString pixels(double value)
{
    return QString::number(value, 'f', 1) + QLatin1String("px");
}

} // namespace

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
        html += QStringLiteral("<span style=\"left: %1; top: %2; width: %3; height: %4;\">%5</span>\n")
                    .arg(pixels(box.left() * pixelsPerPoint), pixels(box.top() * pixelsPerPoint),
                         pixels(box.width() * pixelsPerPoint), pixels(box.height() * pixelsPerPoint),
                         escapeHtml(word->text()));
    }
    html += QLatin1String("</body>\n</html>\n");
    return html.toUtf8();
}
