#pragma once

#include <QByteArray>

#include <vector>

class QImage;

// Encodes a page image as PNG, lossless, tuned for speed rather than size: a
// page is written once and shown a few times, and with pdftoppm's default
// compression the PNG step costs several times the rendering itself.
//
// A page whose pixels are all grey (most text pages) is written as 8-bit grey,
// a third of the data of RGB; an opaque page as 8-bit RGB; anything with
// transparency as RGBA. Rows are stored unfiltered (on rendered pages neither
// Sub, Up, Paeth nor a per-row choice paid for its time) and deflated by
// deflateRuns(), which spends about a third of the time of zlib at level 1 for
// files about twice as large. bench_deflate (run by bench/converter/render)
// weighs it against libdeflate at its fastest level and zlib's Z_RLE: with
// either, the whole render run of a text or drawing document takes about a
// fifth to a third longer, for files half the size.
//
// dotsPerInch goes into the pHYs chunk so viewers and editors know the scale.
QByteArray encodePng(const QImage &image, int dotsPerInch);

// The image data encodePng() deflates, for measuring encoders on real pages:
// every row behind its filter byte, in the layout the page is written in.
struct PngRows
{
    int pixelBytes = 0; // 1 grey, 3 RGB, 4 RGBA
    std::vector<unsigned char> bytes;
};
PngRows pngRows(const QImage &image);
