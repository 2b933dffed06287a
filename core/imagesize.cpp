/*
 * Header size via QImageReader, format judged by content; a size of no area becomes invalid.
 */
#include "core/imagesize.h"

#include <QImageReader>

QSize imageFileSize(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    return size.isEmpty() ? QSize() : size;
}
