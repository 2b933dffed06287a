/*
 * A PNG, recognised by its signature, has its size taken from the IHDR chunk in the first 24
 * bytes; any other file, or one too short to start with the signature, goes to QImageReader.
 */
#include "core/pngsize.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int signatureLength = 8;
// Signature, then the first chunk: length (4), type "IHDR" (4), width (4),
// height (4), both big-endian.
constexpr int headerLength = 24;

} // namespace

QSize imageFileSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray head = file.read(headerLength);
    if (head.startsWith(QByteArray(pngSignature, signatureLength))) {
        // Bytes 12 to 15 are the first chunk's type; a cut-short PNG or one not starting with IHDR
        // gets an invalid size, with no fallback.
        if (head.size() < headerLength || head.mid(12, 4) != "IHDR")
            return QSize();
        const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
        const quint32 width = qFromBigEndian<quint32>(bytes + 16);
        const quint32 height = qFromBigEndian<quint32>(bytes + 20);
        // The PNG format allows at most 2^31 - 1 in either direction.
        if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
            return QSize();
        return QSize(int(width), int(height));
    }
    file.close();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.size();
}
