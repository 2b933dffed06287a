#pragma once

#include <QSize>
#include <QString>

// The pixel size of an image file from its header, without decoding it, the
// format told by the content. An invalid QSize when the file is missing, not
// an image or of no area.
QSize imageFileSize(const QString &path);
