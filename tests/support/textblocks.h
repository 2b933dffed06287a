#pragma once

#include <QRect>
#include <QRectF>
#include <QVector>

// Word boxes of set text, in page-image pixels, for the tests of suggested
// cut lines: lines 25 pixels apart, words 18 pixels high and 7 apart, ragged
// on the right.
namespace textblocks {

constexpr int lineHeight = 18;
constexpr int linePitch = 25;

inline QVector<QRectF> block(const QRect &area)
{
    static const int widths[] = {62, 35, 90, 48, 27, 75, 54, 40, 110, 33};
    QVector<QRectF> words;
    int next = 0;
    for (int y = area.top(); y + lineHeight <= area.bottom(); y += linePitch) {
        int x = area.left();
        while (true) {
            const int width = widths[next++ % 10];
            if (x + width > area.right())
                break;
            words.append(QRectF(x, y, width, lineHeight));
            x += width + 7;
        }
    }
    return words;
}

} // namespace textblocks
