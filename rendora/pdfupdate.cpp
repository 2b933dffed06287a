/*
 * Appends an incremental update to a PDF. readXrefTail finds the last startxref and whether it
 * points at a table or a cross-reference stream. PdfUpdate collects object bodies under numbers
 * counted from firstNumber, filled by reserve then define, with the root, /Info and first
 * identifier set beforehand. write copies the input byte for byte, then adds the bodies, a
 * cross-reference section of the same kind whose /Prev leads to the old one, and a new startxref.
 */
#include "pdfupdate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>
#include <zlib.h>

namespace {

// A reader looks for the last "startxref" near the end of the file; what
// follows %%EOF is rarely more than a line break.
constexpr qint64 kTailBytes = 2048;

// The bytes a cross-reference stream needs for the largest offset it holds.
int offsetWidth(long long largestOffset)
{
    // The smallest byte count that holds the offset, capped at 8: for 70000, 70000>>8 and
    // 70000>>16 are non-zero but 70000>>24 is zero, so the width is 3.
    int width = 1;
    while (width < 8 && (largestOffset >> (8 * width)) != 0)
        ++width;
    return width;
}

void appendBigEndian(std::string &out, long long value, int width)
{
    // Highest byte first: 70000 in width 3 gives 0x01 0x11 0x70.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

std::string deflated(const std::string &data)
{
    // compressBound is the worst-case size, so a single compress2 call suffices; the buffer is
    // then cut to what was written. An empty result signals failure.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
                  uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

bool writeAll(std::FILE *file, const char *data, size_t size)
{
    // A short count, as on a full disk, is a failure.
    return std::fwrite(data, 1, size, file) == size;
}

} // namespace

std::optional<XrefTail> readXrefTail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(5).startsWith("%PDF-"))
        return std::nullopt;
    // For a file shorter than 2048 bytes the search starts at byte 0.
    const qint64 tailStart = qMax<qint64>(0, file.size() - kTailBytes);
    if (!file.seek(tailStart))
        return std::nullopt;
    const QByteArray tail = file.read(kTailBytes);
    // The last startxref in the tail belongs to the file's latest update.
    const qsizetype keyword = tail.lastIndexOf("startxref");
    if (keyword < 0)
        return std::nullopt;
    static const QRegularExpression offsetPattern(QStringLiteral("^startxref\\s+(\\d{1,15})\\s"));
    const QRegularExpressionMatch offsetMatch = offsetPattern.match(QString::fromLatin1(tail.mid(keyword, 40)));
    if (!offsetMatch.hasMatch())
        return std::nullopt;
    XrefTail result;
    result.offset = offsetMatch.captured(1).toLongLong();
    // The offset must lie inside the file.
    if (result.offset >= file.size() || !file.seek(result.offset))
        return std::nullopt;
    const QString section = QString::fromLatin1(file.read(40));
    static const QRegularExpression tablePattern(QStringLiteral("^xref\\s"));
    // An object header there is taken as a cross-reference stream; neither form means nothing is
    // returned.
    static const QRegularExpression streamPattern(QStringLiteral("^\\d+\\s+\\d+\\s+obj\\b"));
    if (tablePattern.match(section).hasMatch())
        result.isStream = false;
    else if (streamPattern.match(section).hasMatch())
        result.isStream = true;
    else
        return std::nullopt;
    return result;
}

PdfUpdate::PdfUpdate(int firstNumber)
    : m_firstNumber(firstNumber)
{
}

int PdfUpdate::reserve()
{
    m_bodies.emplace_back();
    // With firstNumber 100 the first reserve gives 100 and the second 101; each body stays empty
    // until defined.
    return m_firstNumber + int(m_bodies.size()) - 1;
}

void PdfUpdate::define(int number, std::string body)
{
    // number must be one that reserve returned.
    m_bodies[size_t(number - m_firstNumber)] = std::move(body);
}

std::string PdfUpdate::reference(int number)
{
    return std::to_string(number) + " 0 R";
}

void PdfUpdate::setRoot(std::string reference)
{
    m_root = std::move(reference);
}

void PdfUpdate::setInfo(std::string info)
{
    m_info = std::move(info);
}

void PdfUpdate::setOriginalId(std::string firstId)
{
    m_originalId = std::move(firstId);
}

std::string PdfUpdate::objectsAndXref(long long start, const XrefTail &tail) const
{
    std::string out;
    std::vector<long long> offsets;
    offsets.reserve(m_bodies.size() + 1);
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        // Each offset counts from start, the file's length before the update.
        offsets.push_back(start + static_cast<long long>(out.size()));
        out += std::to_string(m_firstNumber + i) + " 0 obj\n" + m_bodies[i] + "\nendobj\n";
    }
    // The file's second identifier changes with every update; the first stays.
    const std::string newId =
        "<" + QCryptographicHash::hash(QByteArray::fromStdString(out), QCryptographicHash::Md5).toHex().toStdString() +
        ">";
    const long long xrefOffset = start + static_cast<long long>(out.size());
    const int xrefNumber = m_firstNumber + int(m_bodies.size()); // used by a stream only
    std::string entries = " /Prev " + std::to_string(tail.offset) + " /Root " + m_root;
    if (!m_info.empty())
        entries += " /Info " + m_info;
    // Without a first identifier both identifiers are the new one.
    entries += " /ID [" + (m_originalId.empty() ? newId : m_originalId) + " " + newId + "]";

    if (tail.isStream) {
        // Each entry: type 1 (in use), the offset, generation 0.
        offsets.push_back(xrefOffset);
        // The stream's own offset comes last and is the largest, so it sets the width.
        const int width = offsetWidth(xrefOffset);
        std::string table;
        for (const long long offset : offsets) {
            table.push_back('\1');
            appendBigEndian(table, offset, width);
            appendBigEndian(table, 0, 2);
        }
        const std::string data = deflated(table);
        if (data.empty())
            return std::string();
        // /Size reaches one past the stream's own number, covering every number listed.
        out += std::to_string(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xrefNumber + 1) + " /Index [" +
               std::to_string(m_firstNumber) + " " + std::to_string(offsets.size()) + "] /W [1 " +
               std::to_string(width) + " 2]" + entries + " /Filter /FlateDecode /Length " +
               std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    } else {
        out += "xref\n" + std::to_string(m_firstNumber) + " " + std::to_string(offsets.size()) + "\n";
        char entry[24];
        for (const long long offset : offsets) {
            // Each entry is exactly 20 bytes: a 10-digit offset, generation 0, "n" and CR LF.
            std::snprintf(entry, sizeof entry, "%010lld 00000 n\r\n", offset);
            out += entry;
        }
        out += "trailer\n<< /Size " + std::to_string(xrefNumber) + entries + " >>\n";
    }
    // startxref points at the new table or stream object.
    out += "startxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    return out;
}

QString PdfUpdate::write(const QString &inputPath, int outHandle, const XrefTail &tail) const
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return input.errorString();
    // Its own descriptor lets us close it and see the last write fail (a full
    // disk) before we report success.
    std::FILE *out = ::fdopen(::dup(outHandle), "wb");
    if (!out)
        return QStringLiteral("cannot open the temporary file");
    QByteArray chunk;
    long long copied = 0;
    // Starts as a line break so an empty input gets no extra one.
    char last = '\n';
    bool written = true;
    // Reads 1 MiB at a time and stops at the first failed write; a read error also ends the loop
    // and is reported below.
    while (written && !(chunk = input.read(1 << 20)).isEmpty()) {
        written = writeAll(out, chunk.constData(), size_t(chunk.size()));
        copied += chunk.size();
        last = chunk.back();
    }
    // The new objects start on a line of their own.
    if (written && last != '\n' && last != '\r') {
        written = writeAll(out, "\n", 1);
        // The added byte is counted so the new offsets stay exact.
        ++copied;
    }
    const std::string update = written ? objectsAndXref(copied, tail) : std::string();
    written = written && !update.empty() && writeAll(out, update.data(), update.size());
    // fclose flushes buffered data, which may fail even after every fwrite succeeded.
    const bool closed = std::fclose(out) == 0;
    if (input.error() != QFileDevice::NoError)
        return input.errorString();
    // An empty string means success.
    return written && closed ? QString() : QStringLiteral("writing failed");
}
