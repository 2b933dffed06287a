#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Poppler {
class Page;
}

// One page of a fixture: four words, drawn in the middle of the four quarters
// of the page as drawn (top-left, top-right, bottom-left, bottom-right), then
// turned by rotate and, with offset, moved so that both its media box and its
// crop box start away from 0,0 (the media box larger than the crop box).
// inherited moves the page's boxes, /Rotate and /Resources up to the page tree.
struct PageSpec
{
    QSizeF size; // points
    int rotate = 0;
    bool offset = false;
    bool inherited = false;
    QStringList words;
};

// Writes the fixture with QPdfWriter and adjusts it with qpdf. An empty string
// on success, otherwise what went wrong.
QString makeQuarterPdf(const QString &path, const QVector<PageSpec> &pages, const QString &title = QString());

// A real number as the editor writes it into the box file (float, six digits).
QString boxNumber(double points);

struct ConverterRun
{
    bool finished = false;
    int exitCode = -1;
    QString standardError;
};

// Runs build/bin/rendora (beside the test) with arguments, waiting at most
// timeoutMs.
ConverterRun runConverter(const QStringList &arguments, int timeoutMs = 60000);
QString converterPath();

// The words poppler finds on the page, in reading order, separated by spaces.
QString wordsOn(const Poppler::Page &page);
