/*
 * Extracts word boxes from a page text file with regular expressions instead of an HTML parser.
 * fromHtml finds each span's double-quoted style attribute and pulls its left, top, width and
 * height pixel lengths. read only loads the file and hands its bytes on.
 */
#include "core/pagewords.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace pagewords {

QVector<QRectF> fromHtml(const QByteArray &html)
{
    static const QRegularExpression element(QStringLiteral(R"re(<span\s[^>]*style\s*=\s*"([^"]*)")re"));
    // Lengths need a px unit; forms such as ".5" or "-3" are accepted, but a number written with
    // an exponent is not matched.
    static const QRegularExpression length(QStringLiteral(R"((left|top|width|height)\s*:\s*(-?[0-9]*\.?[0-9]+)px)"));

    QVector<QRectF> words;
    const QString text = QString::fromUtf8(html);
    for (auto match = element.globalMatch(text); match.hasNext();) {
        const QString style = match.next().captured(1);
        double left = NAN, top = NAN, width = NAN, height = NAN;
        // When a name appears twice the last value wins: "left:1px;left:4px" gives a left of 4.
        for (auto part = length.globalMatch(style); part.hasNext();) {
            const QRegularExpressionMatch found = part.next();
            const QStringView name = found.capturedView(1);
            const double value = found.capturedView(2).toDouble();
            if (name == QLatin1String("left"))
                left = value;
            else if (name == QLatin1String("top"))
                top = value;
            else if (name == QLatin1String("width"))
                width = value;
            else
                height = value;
        }
        // NaN fails every comparison, so a missing length drops the word too.
        if (std::isfinite(left) && std::isfinite(top) && width > 0 && height > 0 && std::isfinite(width)
            && std::isfinite(height))
            words.append(QRectF(left, top, width, height));
    }
    return words;
}

QVector<QRectF> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromHtml(file.readAll());
}

} // namespace pagewords
