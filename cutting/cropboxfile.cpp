/*
 * Turns each page's pieces into the crop-box file's text and writes that text to disk. text()
 * builds the whole file in memory, converting each value with toPoints(), and write() replaces the
 * file with it. landsOnPage() lets callers drop pieces before text().
 */
#include "cutting/cropboxfile.h"

#include "contract/converterprotocol.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace cropboxfile {

float toPoints(double imagePixels)
{
    return float(converterprotocol::points(imagePixels));
}

bool landsOnPage(const QRectF &piece, QSize imageSize)
{
    // The piece is clipped to the image first: a piece from x -5 to 40 on a 100-pixel-wide image
    // keeps left 0 and right 40.
    const double left = std::max(piece.left(), 0.0);
    const double top = std::max(piece.top(), 0.0);
    const double right = std::min(piece.right(), double(imageSize.width()));
    const double bottom = std::min(piece.bottom(), double(imageSize.height()));
    // The start tests use the clipped edges: a piece from x 99.5 to 100.2 on a 100-wide image has
    // area, but 99.5 > 99, so it is refused.
    return right > left && bottom > top && left <= imageSize.width() - 1 && top <= imageSize.height() - 1;
}

QByteArray text(const QVector<QVector<Piece>> &pagePieces)
{
    QByteArray bytes;
    // QTextStream's float form is the file's number format: six significant
    // digits, the shorter of fixed and exponent notation (612, 0.48,
    // 1.23457e+06).
    QTextStream out(&bytes, QIODevice::WriteOnly);
    for (int page = 0; page < pagePieces.size(); ++page) {
        for (const Piece &piece : pagePieces[page]) {
            const QRectF &r = piece.rect;
            if (piece.deleted)
                continue;
            // Only a rect whose four values are all zero is skipped; a zero width or height alone
            // is still written.
            if (r.x() == 0 && r.y() == 0 && r.width() == 0 && r.height() == 0)
                continue;
            out << page;
            for (double value : {r.x(), r.y(), r.width(), r.height()})
                out << ' ' << toPoints(value);
            // The space before the newline gives each line the trailing space of "page x y width
            // height ".
            out << ' ' << '\n';
        }
    }
    out.flush();
    return bytes;
}

QString write(const QString &path, const QByteArray &contents)
{
    // A file left over from an earlier job must never be taken for this one.
    QFile file(path);
    if (file.exists() && !file.remove())
        return file.errorString();
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(contents) != contents.size())
        return file.errorString();
    // Each failing step returns Qt's error text; the check after close() catches an error reported
    // while closing.
    if (!file.flush())
        return file.errorString();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

} // namespace cropboxfile
