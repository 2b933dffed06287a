#pragma once

#include <QSize>
#include <QString>

// The pixel size of an image file without decoding it. For a PNG the size is
// read from its header chunk (IHDR, the first 24 bytes); other formats ask
// the image reader, which also reads no more than the header for them.
// An invalid QSize when the file is missing or not an image.
QSize imageFileSize(const QString &path);
