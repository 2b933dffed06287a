#include "rendora/pdf/pdfupdate.h"

#include "rendora/run/platform.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <map>
#include <zlib.h>

namespace {

// A reader looks for the last "startxref" near the end of the file; what
// follows %%EOF is rarely more than a line break.
constexpr qint64 kTailBytes = 2048;

// As many objects as qpdf puts into one object stream: a reader that wants
// one of them inflates no more than a few kilobytes.
constexpr size_t kObjectsPerStream = 100;

// The bytes a cross-reference stream needs for the largest offset it holds.
int offsetWidth(long long largestOffset)
{
    int width = 1;
    while (width < 8 && (largestOffset >> (8 * width)) != 0)
        ++width;
    return width;
}

void appendBigEndian(std::string &out, long long value, int width)
{
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

// The fastest level: on a large cut the update's dictionaries compress to a
// sixth of their text at it, and the default level costs three times the time
// for a tenth less.
std::string deflated(const std::string &data)
{
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
                  uLong(data.size()), Z_BEST_SPEED)
        != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

bool writeAll(std::FILE *file, const char *data, size_t size)
{
    return std::fwrite(data, 1, size, file) == size;
}

} // namespace

std::optional<XrefTail> readXrefTail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(5).startsWith("%PDF-"))
        return std::nullopt;
    const qint64 tailStart = qMax<qint64>(0, file.size() - kTailBytes);
    if (!file.seek(tailStart))
        return std::nullopt;
    const QByteArray tail = file.read(kTailBytes);
    const qsizetype keyword = tail.lastIndexOf("startxref");
    if (keyword < 0)
        return std::nullopt;
    static const QRegularExpression offsetPattern(QStringLiteral("^startxref\\s+(\\d{1,15})\\s"));
    const QRegularExpressionMatch offsetMatch = offsetPattern.match(QString::fromLatin1(tail.mid(keyword, 40)));
    if (!offsetMatch.hasMatch())
        return std::nullopt;
    XrefTail result;
    result.offset = offsetMatch.captured(1).toLongLong();
    if (result.offset >= file.size() || !file.seek(result.offset))
        return std::nullopt;
    const QString section = QString::fromLatin1(file.read(40));
    static const QRegularExpression tablePattern(QStringLiteral("^xref\\s"));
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
    return m_firstNumber + int(m_bodies.size()) - 1;
}

void PdfUpdate::define(int number, std::string body)
{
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

void PdfUpdate::redefine(QPDFObjGen id, std::string body, Kind kind)
{
    m_redefined[id] = Body{std::move(body), kind};
}

bool PdfUpdate::defines(QPDFObjGen id) const
{
    return id.getObj() >= m_firstNumber || m_redefined.count(id) != 0;
}

std::vector<std::string_view> PdfUpdate::texts() const
{
    std::vector<std::string_view> texts{m_root, m_info};
    for (const std::string &body : m_bodies)
        texts.emplace_back(body);
    for (const auto &[id, body] : m_redefined)
        texts.emplace_back(body.text);
    return texts;
}

std::string PdfUpdate::objectsAndXref(long long start, bool xrefStream, std::optional<long long> prev) const
{
    // Every object of the update, by number: where it is (type 1: an offset
    // in the file, type 2: an object stream and the index in it; type 0: a
    // number not in use).
    struct Entry
    {
        int type = 1;
        long long where = 0;
        int generationOrIndex = 0;
    };
    std::vector<std::pair<int, Entry>> entries;
    std::string out;
    const auto writeObject = [&](int number, int generation, const std::string &body) {
        entries.push_back({number, {1, start + static_cast<long long>(out.size()), generation}});
        out += std::to_string(number) + " " + std::to_string(generation) + " obj\n";
        out += body;
        out += "\nendobj\n";
    };

    struct Object
    {
        QPDFObjGen id;
        const std::string *text;
        Kind kind;
    };
    std::vector<Object> objects;
    objects.reserve(m_redefined.size() + m_bodies.size());
    for (const auto &[id, body] : m_redefined)
        objects.push_back({id, &body.text, body.kind});
    for (size_t i = 0; i < m_bodies.size(); ++i)
        objects.push_back({QPDFObjGen(m_firstNumber + int(i), 0), &m_bodies[i], Kind::Value});
    int nextNumber = m_firstNumber + int(m_bodies.size());
    if (xrefStream) {
        // A file read through a cross-reference stream can take object
        // streams: the thousands of small dictionaries of a large cut then
        // cost a fraction of their text. Only objects of generation 0 that
        // are no stream may be packed.
        struct ObjectStream
        {
            int number = 0;
            size_t count = 0;
            std::string content; // the header of numbers and offsets, then the objects
            size_t first = 0;    // where the objects start
            std::string data;    // content deflated
        };
        std::vector<ObjectStream> streams;
        std::vector<Object> packed;
        for (const Object &object : objects) {
            if (object.id.getGen() == 0 && object.kind == Kind::Value)
                packed.push_back(object);
            else
                writeObject(object.id.getObj(), object.id.getGen(), *object.text);
        }
        for (size_t first = 0; first < packed.size(); first += kObjectsPerStream) {
            ObjectStream stream;
            stream.number = nextNumber++;
            stream.count = std::min(kObjectsPerStream, packed.size() - first);
            std::string body;
            for (size_t i = 0; i < stream.count; ++i) {
                const Object &object = packed[first + i];
                stream.content += std::to_string(object.id.getObj()) + " " + std::to_string(body.size()) + " ";
                body += *object.text;
                body += '\n';
                entries.push_back({object.id.getObj(), {2, stream.number, int(i)}});
            }
            stream.first = stream.content.size();
            stream.content += body;
            streams.push_back(std::move(stream));
        }
        // The streams are deflated on two threads: on a large cut that is a
        // tenth of the run. Each thread takes the next stream neither has
        // taken, as the streams differ in size (a hundred page dictionaries,
        // a hundred leaves of a name tree) and halves by count would leave
        // one thread waiting for the other.
        std::atomic<size_t> next{0};
        const auto deflateStreams = [&streams, &next] {
            for (size_t i = next++; i < streams.size(); i = next++)
                streams[i].data = deflated(streams[i].content);
        };
        std::future<void> helper = std::async(std::launch::async, deflateStreams);
        deflateStreams();
        helper.get();
        for (const ObjectStream &stream : streams) {
            if (stream.data.empty())
                return std::string();
            writeObject(stream.number, 0,
                        "<< /Type /ObjStm /N " + std::to_string(stream.count) + " /First "
                            + std::to_string(stream.first) + " /Filter /FlateDecode /Length "
                            + std::to_string(stream.data.size()) + " >>\nstream\n" + stream.data + "\nendstream");
        }
    } else {
        for (const Object &object : objects)
            writeObject(object.id.getObj(), object.id.getGen(), *object.text);
    }
    std::sort(entries.begin(), entries.end(),
              [](const std::pair<int, Entry> &a, const std::pair<int, Entry> &b) { return a.first < b.first; });

    // The file's second identifier changes with every update; the first stays.
    const std::string newId
        = "<" + QCryptographicHash::hash(QByteArray::fromStdString(out), QCryptographicHash::Md5).toHex().toStdString()
          + ">";
    const long long xrefOffset = start + static_cast<long long>(out.size());
    std::string trailer = (prev ? " /Prev " + std::to_string(*prev) : std::string()) + " /Root " + m_root;
    if (!m_info.empty())
        trailer += " /Info " + m_info;
    trailer += " /ID [" + (m_originalId.empty() ? newId : m_originalId) + " " + newId + "]";

    // Runs of consecutive numbers, each a subsection of the cross-reference section.
    std::vector<std::pair<int, int>> runs;
    const auto addRuns = [&runs](const std::vector<std::pair<int, Entry>> &all) {
        runs.clear();
        for (const auto &entry : all) {
            if (!runs.empty() && runs.back().first + runs.back().second == entry.first)
                ++runs.back().second;
            else
                runs.emplace_back(entry.first, 1);
        }
    };
    if (xrefStream)
        entries.push_back({nextNumber, {1, xrefOffset, 0}}); // the largest number
    if (!prev) {
        // A file of its own lists every number from 0, those it does not use
        // as free: one subsection, as readers expect of a file never updated.
        std::vector<std::pair<int, Entry>> every{{0, {0, 0, 65535}}};
        for (const auto &entry : entries) {
            while (every.back().first + 1 < entry.first)
                every.push_back({every.back().first + 1, {0, 0, 0}});
            every.push_back(entry);
        }
        entries = std::move(every);
    }
    if (xrefStream) {
        const int xrefNumber = nextNumber;
        addRuns(entries);
        long long largest = 0;
        for (const auto &entry : entries)
            largest = std::max(largest, entry.second.where);
        const int width = offsetWidth(largest);
        std::string table;
        std::string index;
        for (const auto &entry : entries) {
            table.push_back(char(entry.second.type));
            appendBigEndian(table, entry.second.where, width);
            appendBigEndian(table, entry.second.generationOrIndex, 2);
        }
        for (const auto &[first, count] : runs)
            index += " " + std::to_string(first) + " " + std::to_string(count);
        const std::string data = deflated(table);
        if (data.empty())
            return std::string();
        out += std::to_string(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xrefNumber + 1)
               + " /Index [" + index + " ] /W [1 " + std::to_string(width) + " 2]" + trailer
               + " /Filter /FlateDecode /Length " + std::to_string(data.size()) + " >>\nstream\n" + data
               + "\nendstream\nendobj\n";
    } else {
        addRuns(entries);
        out += "xref\n";
        char line[24];
        auto entry = entries.begin();
        for (const auto &[first, count] : runs) {
            out += std::to_string(first) + " " + std::to_string(count) + "\n";
            for (int i = 0; i < count; ++i, ++entry) {
                std::snprintf(line, sizeof line, "%010lld %05d %c\r\n", entry->second.where,
                              entry->second.generationOrIndex, entry->second.type == 0 ? 'f' : 'n');
                out += line;
            }
        }
        out += "trailer\n<< /Size " + std::to_string(nextNumber) + trailer + " >>\n";
    }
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
    std::FILE *out = platform::streamOnDuplicate(outHandle, "wb");
    if (!out)
        return QStringLiteral("cannot open the temporary file");
    QByteArray chunk;
    long long copied = 0;
    char last = '\n';
    bool written = true;
    while (written && !(chunk = input.read(1 << 20)).isEmpty()) {
        written = writeAll(out, chunk.constData(), size_t(chunk.size()));
        copied += chunk.size();
        last = chunk.back();
    }
    // The new objects start on a line of their own.
    if (written && last != '\n' && last != '\r') {
        written = writeAll(out, "\n", 1);
        ++copied;
    }
    const std::string update = written ? objectsAndXref(copied, tail.isStream, tail.offset) : std::string();
    written = written && !update.empty() && writeAll(out, update.data(), update.size());
    const bool closed = std::fclose(out) == 0;
    if (input.error() != QFileDevice::NoError)
        return input.errorString();
    return written && closed ? QString() : QStringLiteral("writing failed");
}

QString PdfUpdate::writeAlone(const QString &inputPath, int outHandle, bool xrefStream) const
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return input.errorString();
    const QByteArray firstLine = input.readLine(32);
    static const QRegularExpression headerPattern(QStringLiteral("^%PDF-\\d\\.\\d[\\r\\n]"));
    if (!headerPattern.match(QString::fromLatin1(firstLine)).hasMatch())
        return QStringLiteral("the input has no PDF header");
    // The second line's bytes above 127 tell programs that guess that the
    // file is binary.
    const std::string header = firstLine.trimmed().toStdString() + "\n%\xe2\xe3\xcf\xd3\n";
    std::FILE *out = platform::streamOnDuplicate(outHandle, "wb");
    if (!out)
        return QStringLiteral("cannot open the temporary file");
    const std::string objects = objectsAndXref(static_cast<long long>(header.size()), xrefStream, std::nullopt);
    const bool written = !objects.empty() && writeAll(out, header.data(), header.size())
                         && writeAll(out, objects.data(), objects.size());
    const bool closed = std::fclose(out) == 0;
    return written && closed ? QString() : QStringLiteral("writing failed");
}
