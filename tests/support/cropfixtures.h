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

// How a fixture file is laid out. The crop run appends to a file whose
// cross-reference sections read cleanly and rewrites any other one whole.
enum class FileLayout {
    ClassicTable,  // a cross-reference table, every object on its own (appended to)
    XrefStream,    // object streams and a cross-reference stream (appended to)
    NeedsRepair,   // startxref points into the table, so readers rebuild it (rewritten)
    EmptyPassword, // encrypted, with an empty user password (rewritten)
    // encrypted with an empty user password in a way qpdf reads and viewers do
    // not: RC4 of version 2 paired with revision 4 (rewritten, without it)
    UnreadableEncryption,
};

// Whether the crop run keeps the file's bytes and appends the cut to them.
bool isAppendedTo(FileLayout layout);
const char *layoutName(FileLayout layout);

// Writes the fixture with QPdfWriter and adjusts it with qpdf. An empty string
// on success, otherwise what went wrong.
QString makeQuarterPdf(const QString &path, const QVector<PageSpec> &pages, const QString &title = QString(),
                       FileLayout layout = FileLayout::ClassicTable);

// Rewrites the PDF at path (a file qpdf writes as a classic table) in layout.
QString applyLayout(const QString &path, FileLayout layout);

// How a fixture is locked: the security handler, the two passwords (an empty
// user password opens the document without asking) and whether printing is
// allowed, the permission the tests follow through a cut.
struct Protection
{
    enum class Method { Rc4_128, Aes128, Aes256 };
    Method method = Method::Aes256;
    QByteArray user;
    QByteArray owner;
    bool printing = false;
};

// Rewrites the PDF at path locked as protection says. An empty string on
// success, otherwise what went wrong.
QString protectPdf(const QString &path, const Protection &protection);

// What `qpdf --check` says about the file when it finds an error or a warning;
// an empty string when it finds none.
QString qpdfCheckProblems(const QString &path);

// A real number as the editor writes it into the box file (float, six digits).
QString boxNumber(double points);

struct ConverterRun
{
    bool finished = false;
    int exitCode = -1;
    QString standardError;
};

// Runs build/bin/rendora with arguments, waiting at most
// timeoutMs; standardInput is written to it and then closed.
ConverterRun runConverter(const QStringList &arguments, int timeoutMs = 60000,
                          const QByteArray &standardInput = QByteArray());
QString converterPath();

// The words poppler finds on the page, in reading order, separated by spaces.
QString wordsOn(const Poppler::Page &page);
