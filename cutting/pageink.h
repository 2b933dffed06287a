#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QVector>

#include <cstdint>
#include <vector>

// Where a page has something on it, column by column and row by row: from
// its words when it has any, else from its image's ink (a scan). The line
// suggestion reads its gaps from here.
class PageInk
{
public:
    // Word boxes in page-image pixels of a page of `pageSize`.
    static PageInk fromWords(const QVector<QRectF> &words, QSize pageSize);
    // Ink is what is clearly darker than the paper; a page of one tone has
    // none. A scan is measured at half its size each way, which is plenty to
    // find gaps in and four times faster.
    static PageInk fromImage(const QImage &image);

    bool fromWords() const { return m_fromWords; }
    // In the pixels it is measured in; the lines are placed as fractions.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The usual height of a line of text, in pixels.
    double lineHeight() const { return m_lineHeight; }

    struct Rows
    {
        // How much is on each row.
        QVector<double> mass;
        // Whether a horizontal line along the row would cross nothing: no
        // word, or no more ink than a speck of dust.
        QVector<bool> blank;
    };
    Rows rows() const;

    struct Columns
    {
        // How much is on each column within the rows asked for.
        QVector<double> mass;
        // Whether the column is free to take a vertical cut within those
        // rows: no word at all, or blank over most of them (a scan's figure
        // may span the gutter; its words cannot be told from it).
        QVector<bool> open;
        // What a vertical line along the column would cross over the whole
        // page: words, or pixels of ink. A line goes where this is least.
        QVector<int> crossing;
    };
    // The columns within rows top .. bottom - 1.
    Columns columns(int top, int bottom) const;

private:
    bool m_fromWords = false;
    int m_width = 0;
    int m_height = 0;
    double m_lineHeight = 0;
    // Words: their boxes as whole pixels, clipped to the page.
    QVector<QRect> m_words;
    // A scan: one byte per pixel, 1 for ink.
    std::vector<std::uint8_t> m_ink;
};
