#include "rendora/pdf/fileobjects.h"

#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/pdfsyntax.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

// What inflating one object stream may give at most: far more than the
// thousands of small objects a producer packs into one, and a bound on what a
// forged stream can make us allocate.
constexpr size_t kMaxStreamData = size_t(256) << 20;

std::optional<std::string> inflated(std::string_view data)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return std::nullopt;
    std::string out(std::max<size_t>(data.size() * 4, 4096), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (zs.total_out == out.size()) {
            if (out.size() >= kMaxStreamData)
                break;
            out.resize(out.size() * 2);
        }
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + zs.total_out);
        zs.avail_out = uInt(out.size() - zs.total_out);
        status = inflate(&zs, Z_NO_FLUSH);
    }
    const size_t size = zs.total_out;
    inflateEnd(&zs);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(size);
    return out;
}

} // namespace

FileObjects::FileObjects(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref, const QString &path)
    : m_pdf(pdf)
    , m_file(path)
{
    if (!xref.empty()) {
        m_byNumber.resize(size_t(std::max(xref.rbegin()->first.getObj(), 0)) + 1);
        for (const auto &[id, entry] : xref) {
            Entry &byNumber = m_byNumber[size_t(std::max(id.getObj(), 0))];
            if (id.getObj() <= 0 || byNumber.generation >= 0)
                continue;
            byNumber.generation = id.getGen();
            byNumber.type = entry.getType();
            if (byNumber.type == 1) {
                byNumber.offsetOrStream = entry.getOffset();
            } else if (byNumber.type == 2) {
                byNumber.offsetOrStream = entry.getObjStreamNumber();
                byNumber.indexInStream = entry.getObjStreamIndex();
            }
        }
        m_streams.resize(m_byNumber.size());
    }
    if (m_file.open(QIODevice::ReadOnly) && m_file.size() > 0) {
        if (const uchar *mapped = m_file.map(0, m_file.size()))
            m_mapped = std::string_view(reinterpret_cast<const char *>(mapped), size_t(m_file.size()));
    }
}

FileObjects::~FileObjects() = default;

FileObjects::Entry FileObjects::entryOf(QPDFObjGen id) const
{
    if (id.getObj() > 0 && size_t(id.getObj()) < m_byNumber.size()
        && m_byNumber[size_t(id.getObj())].generation == id.getGen())
        return m_byNumber[size_t(id.getObj())];
    return Entry(); // also an object of another generation than the one listed: qpdf decides
}

bool FileObjects::isCompressed(QPDFObjGen id) const
{
    return entryOf(id).type == 2;
}

std::optional<std::string_view> FileObjects::text(QPDFObjGen id)
{
    const Entry entry = entryOf(id);
    if (entry.type == 1) {
        if (const std::optional<std::string_view> found = textInFile(id, entry.offsetOrStream))
            return found;
    } else if (entry.type == 2) {
        const ObjectStream *stream = objectStream(int(entry.offsetOrStream));
        const int index = entry.indexInStream;
        if (stream && index >= 0 && size_t(index) < stream->objects.size()
            && stream->objects[size_t(index)].first == id.getObj())
            return stream->objects[size_t(index)].second;
    }
    return textFromQpdf(id);
}

std::optional<std::string_view> FileObjects::textInFile(QPDFObjGen id, qpdf_offset_t offset)
{
    if (offset < 0 || size_t(offset) >= m_mapped.size())
        return std::nullopt;
    // "N G obj value endobj"; a stream's dictionary is followed by "stream".
    const std::string header = std::to_string(id.getObj()) + " " + std::to_string(id.getGen()) + " obj";
    const std::string_view rest = m_mapped.substr(size_t(offset));
    if (rest.substr(0, header.size()) != header)
        return std::nullopt;
    const size_t start = pdfsyntax::skipSpace(rest, header.size());
    const size_t end = pdfsyntax::valueEnd(rest, start);
    if (end == std::string_view::npos || rest.substr(pdfsyntax::skipSpace(rest, end), 6) != "endobj")
        return std::nullopt;
    return rest.substr(start, end - start);
}

std::optional<std::string_view> FileObjects::textFromQpdf(QPDFObjGen id)
{
    try {
        std::optional<std::string> value = valueText(m_pdf.getObject(id));
        if (!value)
            return std::nullopt;
        m_fromQpdf.push_back(std::move(*value));
        return std::string_view(m_fromQpdf.back());
    } catch (const QPDFExc &) {
        return std::nullopt;
    }
}

std::optional<std::string> FileObjects::inflatedFromFile(int number, long long &count, long long &first)
{
    // "N 0 obj << /Type /ObjStm /N .. /First .. /Length .. /Filter /FlateDecode >> stream" and the data.
    const Entry entry = entryOf(QPDFObjGen(number, 0));
    if (entry.type != 1 || entry.offsetOrStream < 0 || size_t(entry.offsetOrStream) >= m_mapped.size())
        return std::nullopt;
    const std::string header = std::to_string(number) + " 0 obj";
    const std::string_view rest = m_mapped.substr(size_t(entry.offsetOrStream));
    if (rest.substr(0, header.size()) != header)
        return std::nullopt;
    const size_t start = pdfsyntax::skipSpace(rest, header.size());
    const size_t end = pdfsyntax::valueEnd(rest, start);
    const auto entries
        = end == std::string_view::npos ? std::nullopt : pdfsyntax::dictionaryEntries(rest.substr(start, end - start));
    if (!entries || !pdfsyntax::isName(pdfsyntax::valueOf(*entries, "Type"), "ObjStm")
        || !pdfsyntax::valueOf(*entries, "DecodeParms").empty())
        return std::nullopt;
    const std::string_view filter = pdfsyntax::valueOf(*entries, "Filter");
    const auto filters = pdfsyntax::arrayItems(filter);
    if (!pdfsyntax::isName(filter, "FlateDecode")
        && !(filters && filters->size() == 1 && pdfsyntax::isName(filters->front(), "FlateDecode")))
        return std::nullopt;
    const std::optional<double> n = pdfsyntax::numberOf(pdfsyntax::valueOf(*entries, "N"));
    const std::optional<double> firstOffset = pdfsyntax::numberOf(pdfsyntax::valueOf(*entries, "First"));
    const std::optional<double> length = pdfsyntax::numberOf(resolved(pdfsyntax::valueOf(*entries, "Length"), *this));
    if (!n || !firstOffset || !length || *length < 0)
        return std::nullopt;
    // The data starts after "stream" and an end of line (CR LF or LF).
    size_t data = pdfsyntax::skipSpace(rest, end);
    if (rest.substr(data, 6) != "stream")
        return std::nullopt;
    data += 6;
    if (rest.substr(data, 2) == "\r\n")
        data += 2;
    else if (rest.substr(data, 1) == "\n")
        data += 1;
    else
        return std::nullopt;
    if (*length > double(rest.size() - data))
        return std::nullopt;
    count = static_cast<long long>(*n);
    first = static_cast<long long>(*firstOffset);
    return inflated(rest.substr(data, size_t(*length)));
}

bool FileObjects::readStreamData(int number, ObjectStream &stream, long long &count, long long &first)
{
    if (std::optional<std::string> data = inflatedFromFile(number, count, first)) {
        stream.data = std::move(*data);
        return true;
    }
    try {
        QPDFObjectHandle object = m_pdf.getObject(number, 0);
        if (!object.isStream())
            return false;
        QPDFObjectHandle dictionary = object.getDict();
        QPDFObjectHandle countValue = dictionary.getKey("/N");
        QPDFObjectHandle firstValue = dictionary.getKey("/First");
        if (!dictionary.getKey("/Type").isNameAndEquals("/ObjStm") || !countValue.isInteger()
            || !firstValue.isInteger())
            return false;
        count = countValue.getIntValue();
        first = firstValue.getIntValue();
        const std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
        stream.data.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        return true;
    } catch (const QPDFExc &) {
        return false;
    }
}

const FileObjects::ObjectStream *FileObjects::objectStream(int number)
{
    if (number <= 0 || size_t(number) >= m_streams.size())
        return nullptr;
    if (m_streams[size_t(number)])
        return m_streams[size_t(number)]->objects.empty() ? nullptr : m_streams[size_t(number)].get();
    m_streams[size_t(number)] = std::make_unique<ObjectStream>(); // remembered empty when it does not read
    ObjectStream &stream = *m_streams[size_t(number)];
    long long count = 0;
    long long first = 0;
    if (!readStreamData(number, stream, count, first) || first < 0
        || first > static_cast<long long>(stream.data.size())) {
        stream.data.clear();
        return nullptr;
    }

    // The stream starts with N pairs "object-number offset"; the offsets
    // count from /First and grow from one object to the next.
    const std::string header = stream.data.substr(0, size_t(first));
    const char *cursor = header.c_str();
    std::vector<std::pair<int, size_t>> starts;
    for (long long i = 0; i < count; ++i) {
        char *end = nullptr;
        const long objectNumber = std::strtol(cursor, &end, 10);
        const char *afterNumber = end;
        const long long offset = std::strtoll(afterNumber, &end, 10);
        if (end == afterNumber || afterNumber == cursor || objectNumber <= 0 || offset < 0
            || first + offset > static_cast<long long>(stream.data.size())
            || (!starts.empty() && size_t(first + offset) < starts.back().second)) {
            stream.data.clear();
            return nullptr;
        }
        starts.emplace_back(int(objectNumber), size_t(first + offset));
        cursor = end;
    }
    const std::string_view data(stream.data);
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1].second : data.size();
        stream.objects.emplace_back(starts[i].first, data.substr(starts[i].second, end - starts[i].second));
    }
    return stream.objects.empty() ? nullptr : &stream;
}
