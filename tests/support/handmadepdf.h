#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <iterator>
#include <tuple>

// PDFs written object by object, for structures no PDF library writes on
// purpose: page trees of any depth or shape, page objects written as direct
// objects, a page that is no page, a trailer without /Size, object numbers
// and object streams made to exhaust a reader. Every page is US Letter unless
// given a size, and shows one word in Helvetica near its top left, so a test
// can tell the pages apart by their text.
namespace handmadepdf {

struct Object
{
    int number = 0;
    QByteArray body; // what stands between "N 0 obj" and "endobj"
};

enum class Trailer { WithSize, WithoutSize };

// How the cross-reference table lists the numbers: every one from 0 to the
// largest (those without an object as free), or only those of the objects,
// each run of consecutive numbers a subsection of its own, so that an object
// numbered far beyond the others costs one line.
enum class XrefTable { EveryNumber, ObjectsOnly };

inline QByteArray xrefLine(qsizetype offset)
{
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}

// The file: the objects in order, a cross-reference table that finds each
// one, and a trailer naming object 1 as the catalog.
inline QByteArray file(const QList<Object> &objects, Trailer trailer = Trailer::WithSize,
                       XrefTable table = XrefTable::EveryNumber)
{
    QByteArray out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    QMap<int, qsizetype> offsets;
    for (const Object &object : objects) {
        offsets[object.number] = out.size();
        out += QByteArray::number(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
    }
    const int size = offsets.isEmpty() ? 1 : qMax(1, offsets.lastKey() + 1);
    const qsizetype xref = out.size();
    if (table == XrefTable::EveryNumber) {
        out += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
        for (int number = 1; number < size; ++number)
            out += offsets.contains(number) ? xrefLine(offsets[number]) : QByteArray("0000000000 65535 f \n");
    } else {
        out += "xref\n0 1\n0000000000 65535 f \n";
        for (auto run = offsets.cbegin(); run != offsets.cend();) {
            auto end = std::next(run);
            while (end != offsets.cend() && end.key() == std::prev(end).key() + 1)
                ++end;
            out += QByteArray::number(run.key()) + " " + QByteArray::number(std::distance(run, end)) + "\n";
            for (; run != end; ++run)
                out += xrefLine(run.value());
        }
    }
    out += "trailer\n<< ";
    if (trailer == Trailer::WithSize)
        out += "/Size " + QByteArray::number(size) + " ";
    out += "/Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Where an object packed into an object stream is: the stream's number and
// the object's place in it.
struct Packed
{
    int number = 0;
    int stream = 0;
    int index = 0;
};

// The body of an object stream, compressed: content is its header of numbers
// and offsets followed by the objects; /N and /First say what they are given,
// true or not.
inline QByteArray objectStream(const QByteArray &count, const QByteArray &first, const QByteArray &content)
{
    const QByteArray data = qCompress(content).mid(4); // qCompress puts the length before the zlib stream
    return "<< /Type /ObjStm /N " + count + " /First " + first + " /Filter /FlateDecode /Length "
           + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A PDF 1.5 file found through a cross-reference stream: the objects written
// in order, and those packed into their object streams (objectStream()).
// Object 1 is the catalog.
inline QByteArray fileWithXrefStream(const QList<Object> &objects, const QList<Packed> &packed)
{
    QByteArray out = "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n";
    // Every entry: type, then offset or stream number, then generation or index.
    QMap<int, std::tuple<int, qsizetype, int>> entries;
    for (const Object &object : objects) {
        entries[object.number] = {1, out.size(), 0};
        out += QByteArray::number(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
    }
    for (const Packed &object : packed)
        entries[object.number] = {2, object.stream, object.index};
    const int xrefNumber = entries.isEmpty() ? 1 : entries.lastKey() + 1;
    const qsizetype xref = out.size();
    entries[xrefNumber] = {1, xref, 0};
    QByteArray table;
    QByteArray index;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const auto [type, where, generationOrIndex] = entry.value();
        table += char(type);
        for (int shift = 24; shift >= 0; shift -= 8)
            table += char((where >> shift) & 0xff);
        table += char((generationOrIndex >> 8) & 0xff);
        table += char(generationOrIndex & 0xff);
        index += " " + QByteArray::number(entry.key()) + " 1";
    }
    const QByteArray data = qCompress(table).mid(4);
    out += QByteArray::number(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(xrefNumber + 1)
           + " /Index [" + index + " ] /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /Length "
           + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    out += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The body of a page of `size` points showing word, in the tree node
// `parent`, drawing with the content stream numbered `contents`.
inline QByteArray pageBody(int parent, int contents, QSizeF size = QSizeF(612, 792))
{
    return "<< /Type /Page /Parent " + QByteArray::number(parent) + " 0 R /MediaBox [0 0 "
           + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height())
           + "] /Resources << /Font << /F1 2 0 R >> >> /Contents " + QByteArray::number(contents) + " 0 R >>";
}

inline QByteArray wordStream(const QString &word)
{
    const QByteArray text = "BT /F1 36 Tf 100 600 Td (" + word.toLatin1() + ") Tj ET";
    return "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream";
}

// Objects 1 (catalog, pages at `pagesRoot`) and 2 (the font), then the word
// streams numbered from 100 on, one per word.
inline QList<Object> catalogFontAndWords(int pagesRoot, const QStringList &words)
{
    QList<Object> objects{{1, "<< /Type /Catalog /Pages " + QByteArray::number(pagesRoot) + " 0 R >>"},
                          {2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
    for (int i = 0; i < words.size(); ++i)
        objects.append({100 + i, wordStream(words[i])});
    return objects;
}

inline QByteArray kids(const QList<int> &numbers)
{
    QByteArray list = "[";
    for (const int number : numbers)
        list += " " + QByteArray::number(number) + " 0 R";
    return list + " ]";
}

// The page objects 200, 201, ... below the node `parent`, each showing its
// word; the page numbered `missing` (1-based) is left out of the file, so
// that its reference leads nowhere. Returns every page's number.
inline QList<int> addPages(QList<Object> &objects, const QStringList &words, int parent, int missing = 0)
{
    QList<int> pages;
    for (int i = 0; i < words.size(); ++i) {
        pages.append(200 + i);
        if (i + 1 != missing)
            objects.append({200 + i, pageBody(parent, 100 + i)});
    }
    return pages;
}

// A /Pages node numbered 3 over kids, claiming count pages.
inline Object pagesNode(const QList<int> &kidNumbers, qsizetype count)
{
    return {3, "<< /Type /Pages /Kids " + kids(kidNumbers) + " /Count " + QByteArray::number(count) + " >>"};
}

// A plain document: one /Pages node (object 3) over pages 200, 201, ...
inline QByteArray plain(const QStringList &words, Trailer trailer = Trailer::WithSize)
{
    QList<Object> objects = catalogFontAndWords(3, words);
    const QList<int> pages = addPages(objects, words, 3);
    objects.append(pagesNode(pages, pages.size()));
    return file(objects, trailer);
}

// The pages hang below a chain of `depth` /Pages nodes, each the only kid of
// the one above: deeper than any producer nests, but valid.
inline QByteArray deepTree(const QStringList &words, int depth)
{
    QList<Object> objects = catalogFontAndWords(300, words);
    const QByteArray count = QByteArray::number(words.size());
    for (int level = 0; level + 1 < depth; ++level) {
        QByteArray node = "<< /Type /Pages /Kids [ " + QByteArray::number(301 + level) + " 0 R ] /Count " + count;
        if (level > 0)
            node += " /Parent " + QByteArray::number(299 + level) + " 0 R";
        objects.append({300 + level, node + " >>"});
    }
    const int bottom = 300 + depth - 1;
    const QList<int> pages = addPages(objects, words, bottom);
    objects.append({bottom, "<< /Type /Pages /Kids " + kids(pages) + " /Count " + count + " /Parent "
                                + QByteArray::number(bottom - 1) + " 0 R >>"});
    return file(objects);
}

// The page dictionaries written inside the /Kids array itself.
inline QByteArray directPages(const QStringList &words)
{
    QList<Object> objects = catalogFontAndWords(3, words);
    QByteArray list = "[";
    for (int i = 0; i < words.size(); ++i)
        list += " " + pageBody(3, 100 + i);
    objects.append({3, "<< /Type /Pages /Kids " + list + " ] /Count " + QByteArray::number(words.size()) + " >>"});
    return file(objects);
}

// Page `broken` (1-based) refers to an object the file does not have: no
// reader can show it, and the pages around it are whole.
inline QByteArray brokenPage(const QStringList &words, int broken)
{
    QList<Object> objects = catalogFontAndWords(3, words);
    const QList<int> pages = addPages(objects, words, 3, broken);
    objects.append(pagesNode(pages, pages.size()));
    return file(objects);
}

// Pages of the given sizes, each showing its word, except that page
// `integer` (1-based) is the number 42 where its page object should be: qpdf
// lists it as a page that is no dictionary, poppler passes over it and shows
// the pages after it one place early.
inline QByteArray integerPage(const QStringList &words, const QList<QSizeF> &sizes, int integer)
{
    QList<Object> objects = catalogFontAndWords(3, words);
    QList<int> pages;
    for (int i = 0; i < words.size(); ++i) {
        pages.append(200 + i);
        objects.append({200 + i, i + 1 == integer ? QByteArray("42") : pageBody(3, 100 + i, sizes.value(i))});
    }
    objects.append(pagesNode(pages, pages.size()));
    return file(objects);
}

// The page tree lists itself among its kids after the pages: readers that
// walk it must pass over the loop.
inline QByteArray loopingTree(const QStringList &words)
{
    QList<Object> objects = catalogFontAndWords(3, words);
    const QList<int> pages = addPages(objects, words, 3);
    objects.append(pagesNode(pages + QList<int>{3}, pages.size()));
    return file(objects);
}

// A /Count that leaves out the last page: poppler trusts it and shows one
// page fewer than qpdf finds in /Kids.
inline QByteArray countShortByOne(const QStringList &words)
{
    QList<Object> objects = catalogFontAndWords(3, words);
    const QList<int> pages = addPages(objects, words, 3);
    objects.append(pagesNode(pages, pages.size() - 1));
    return file(objects);
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace handmadepdf
