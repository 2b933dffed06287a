#pragma once

#include <QPixmap>
#include <QSize>

// What the canvas shows of a page whose image the converter has not written
// yet: a plain sheet of the page's displayed size saying "Rendering page K…".
QPixmap pagePlaceholder(QSize shown, int page);
