#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVector>

#include <cstdint>
#include <tuple>
#include <vector>

// Where a page has something on it, column by column and row by row: the ink
// of its image (text, pictures, a scan's every letter) and the boxes of its
// words, which count as ink too. The line suggestion reads its gaps from
// here. The page is measured at half its image's size each way, which is
// plenty to find gaps in and four times faster.
class PageInk
{
public:
    // `words` are in pixels of a page image of `pageSize`. Ink is what is
    // clearly darker than the image's paper; an image of one tone, or none,
    // has none, and then the words alone say where the page is taken. With
    // an image, a word many lines tall is a watermark's letter and counts
    // only as the image shows it, and so does a word whose box, where no
    // other word's covers it, shows no ink; the others count as ink over
    // the stretches of their boxes where the image shows theirs.
    static PageInk measure(const QVector<QRectF> &words, const QImage &image, QSize pageSize);

    // In the pixels it is measured in; the lines are placed as fractions.
    int width() const
    {
        return m_width;
    }
    int height() const
    {
        return m_height;
    }
    // Whether the page's words were measured, not only its image's ink.
    bool hasWords() const
    {
        return !m_words.isEmpty();
    }
    // The usual height of a line of text.
    double lineHeight() const
    {
        return m_lineHeight;
    }

    struct Rows
    {
        // How much is on each row.
        QVector<double> mass;
        // Whether a horizontal line along the row would cross nothing: no
        // word, and no more ink than a speck of dust.
        QVector<bool> blank;
    };
    // A row or column `length` pixels long may carry this many pixels of
    // ink, a speck or two of dust, and still be blank.
    static int specks(int length);

    Rows rows() const;
    // The rows within columns left .. right - 1 only.
    Rows rows(int left, int right) const;

    struct Columns
    {
        // How much is on each column within the rows asked for.
        QVector<double> mass;
        // Whether the column is blank within those rows (but for specks of
        // dust), and whether it is at least free to take a vertical cut
        // there: blank over most of them. A picture may span a gutter, and
        // a scan's title cannot be told from a picture.
        QVector<bool> blank;
        QVector<bool> open;
        // What a vertical line along the column would cross over the whole
        // page: pixels of ink, and words, which a line never crosses; and
        // the pixels of ink outside the rows asked for.
        QVector<int> ink;
        QVector<int> words;
        QVector<int> inkOutside;
    };
    // The columns within rows top .. bottom - 1.
    Columns columns(int top, int bottom) const;

    // The pixels of ink in each column left .. right - 1 within rows
    // top .. bottom - 1.
    QVector<int> inkAcross(int top, int bottom, int left, int right) const;
    // The pixels of the image's clear ink in each column left .. right - 1
    // within rows top .. bottom - 1, the words' boxes aside: the letters as
    // they stand, without the side bearings their boxes take in. None where
    // there is no image.
    QVector<int> clearInkAcross(int top, int bottom, int left, int right) const;
    // Whether a line down column x within rows top .. bottom - 1 would pass
    // between two letters of a word, the image's clear ink on both sides of
    // it within the word's box; never without an image.
    bool partsAWord(int x, int top, int bottom) const;
    // The pixels of ink in each row top .. bottom - 1 within columns
    // left .. right - 1.
    QVector<int> inkDown(int top, int bottom, int left, int right) const;

    // The share of the ink within rows top .. bottom - 1 and columns
    // left .. right - 1 that lies in words' boxes: all of it where the page
    // shows text, little where it shows pictures; 1 where there is no ink.
    double wordShare(int top, int bottom, int left, int right) const;

    // The smallest rectangle holding every word and all ink but specks of
    // dust, in the pixels it is measured in; null on a blank page.
    QRect contentBounds() const;

private:
    // Rows top .. bottom - 1 and columns left .. right - 1 cut to the page.
    using Span = std::tuple<int, int, int, int>;
    Span onPage(int top, int bottom, int left, int right) const;
    // The pixels `mask` marks in each column left .. right - 1 within rows
    // top .. bottom - 1; none where it is empty.
    QVector<int> countedAcross(const std::vector<std::uint8_t> &mask, int top, int bottom, int left, int right) const;

    int m_width = 0;
    int m_height = 0;
    double m_lineHeight = 0;
    // The words' boxes, grown to whole pixels and clipped to the page.
    QVector<QRect> m_words;
    // One byte per pixel, 1 for ink; and for the clear ink (none without an
    // image).
    std::vector<std::uint8_t> m_ink;
    std::vector<std::uint8_t> m_clearInk;
    // Nonzero where a word's box covers the pixel; empty without words.
    std::vector<std::uint8_t> m_wordCover;
};
