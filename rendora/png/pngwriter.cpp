#include "rendora/png/pngwriter.h"

#include "rendora/png/rundeflate.h"

#include <QImage>
#include <QtEndian>

#include <cmath>
#include <vector>

#include <zlib.h> // crc32 of the chunks

namespace {

enum class PngColour : quint8 { Grey = 0, Rgb = 2, Rgba = 6 };

int bytesPerPixel(PngColour colour)
{
    switch (colour) {
    case PngColour::Grey:
        return 1;
    case PngColour::Rgb:
        return 3;
    case PngColour::Rgba:
        return 4;
    }
    return 4;
}

// True when red, green and blue are equal in every pixel. Checks a whole row
// without a branch (so the compiler can vectorise it) and stops after the first
// row with a colour, so a colour page costs little.
bool allGrey(const QImage &image)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint32 difference = 0;
        for (int x = 0; x < width; ++x)
            difference |= (row[x] >> 8) ^ row[x];
        if (difference & 0xffff)
            return false;
    }
    return true;
}

bool allOpaque(const QImage &image)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) != 0xff)
                return false;
        }
    }
    return true;
}

// Writes one PNG row: the filter byte (0, none) and the pixels in the chosen layout.
void packRow(const QRgb *pixels, int width, PngColour colour, uchar *out)
{
    *out++ = 0;
    switch (colour) {
    case PngColour::Grey:
        for (int x = 0; x < width; ++x)
            *out++ = uchar(pixels[x]);
        break;
    case PngColour::Rgb:
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            *out++ = uchar(pixel >> 16);
            *out++ = uchar(pixel >> 8);
            *out++ = uchar(pixel);
        }
        break;
    case PngColour::Rgba:
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            *out++ = uchar(pixel >> 16);
            *out++ = uchar(pixel >> 8);
            *out++ = uchar(pixel);
            *out++ = uchar(pixel >> 24);
        }
        break;
    }
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), 4);
}

// A chunk is length, type, data and a CRC over type and data.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    const int typeAt = int(png.size());
    png.append(type, 4);
    png.append(data);
    const auto *crcStart = reinterpret_cast<const Bytef *>(png.constData() + typeAt);
    appendBigEndian(png, quint32(crc32(crc32(0, nullptr, 0), crcStart, uInt(4 + data.size()))));
}

// The rows, each behind its filter byte.
std::vector<uchar> packRows(const QImage &image, PngColour colour)
{
    const size_t rowBytes = 1 + size_t(image.width()) * size_t(bytesPerPixel(colour));
    std::vector<uchar> rows(rowBytes * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        packRow(reinterpret_cast<const QRgb *>(image.constScanLine(y)), image.width(), colour,
                rows.data() + rowBytes * size_t(y));
    return rows;
}

QByteArray headerChunk(const QImage &image, PngColour colour)
{
    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(image.height()));
    header.append(char(8)); // bits per channel
    header.append(char(colour));
    header.append(3, char(0)); // deflate, adaptive filtering, no interlace
    return header;
}

QByteArray physicalSizeChunk(int dotsPerInch)
{
    const auto perMetre = quint32(std::lround(dotsPerInch / 0.0254));
    QByteArray size;
    appendBigEndian(size, perMetre);
    appendBigEndian(size, perMetre);
    size.append(char(1)); // unit: metre
    return size;
}

// Poppler hands over RGB32 already; anything else is brought to a 32-bit
// layout once so the packing loops stay simple.
QImage in32Bits(const QImage &source)
{
    const QImage::Format format = source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return source.format() == format ? source : source.convertToFormat(format);
}

PngColour colourOf(const QImage &image)
{
    if (image.hasAlphaChannel() && !allOpaque(image))
        return PngColour::Rgba;
    return allGrey(image) ? PngColour::Grey : PngColour::Rgb;
}

} // namespace

QByteArray encodePng(const QImage &source, int dotsPerInch)
{
    if (source.isNull())
        return {};
    const QImage image = in32Bits(source);
    const PngColour colour = colourOf(image);
    const std::vector<uchar> rows = packRows(image, colour);
    const QByteArray pixels = deflateRuns(rows.data(), rows.size(), bytesPerPixel(colour));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(pixels.size() + 128);
    appendChunk(png, "IHDR", headerChunk(image, colour));
    appendChunk(png, "pHYs", physicalSizeChunk(dotsPerInch));
    appendChunk(png, "IDAT", pixels);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

PngRows pngRows(const QImage &source)
{
    const QImage image = in32Bits(source);
    const PngColour colour = colourOf(image);
    return {bytesPerPixel(colour), packRows(image, colour)};
}
