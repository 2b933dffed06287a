/*
 * Reads the source's objects as text straight from the memory-mapped file, using the
 * cross-reference entries qpdf parsed, and asks qpdf only for what the file does not give plainly.
 * The entries are kept in number order, one per number, found through a dense slot table or, for
 * sparse numbering, by binary search. Objects with an offset are read in place; objects packed in
 * object streams come from streams inflated with zlib, split into one view per object and cached
 * per slot. Each slot's state goes from not read to reading to read (or back to not read) by
 * compare-exchange, so the opening thread, file-only readers on other threads and the read-ahead
 * thread share the work, and any caller that finds a stream in hand waits on a condition variable.
 */
#include "rendora/pdf/fileobjects.h"

#include "rendora/pdf/objectnumbering.h"
#include "rendora/pdf/objecttext.h"
#include "rendora/pdf/pdfsyntax.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// What inflating one object stream may give at most: far more than the
// thousands of small objects a producer packs into one, and a bound on what a
// forged stream can make us allocate.
constexpr size_t kMaxStreamData = size_t(256) << 20;

// What the thread reading ahead inflates at most: more than a manual of two
// thousand pages packs into its object streams, and little beside what the
// cut itself would hold of a file that packs far more.
constexpr size_t kMaxInflatedAhead = size_t(64) << 20;

// Inflates a whole zlib stream into one string, or gives nothing unless the stream ends cleanly.
// The buffer starts at four times the input, at least 4096 bytes, and doubles each time it fills:
// 1000 input bytes start at 4096, then 8192.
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
        // The buffer is full. At the cap the loop ends with the status still Z_OK, so the result
        // is nothing rather than a truncated stream.
        if (zs.total_out == out.size()) {
            if (out.size() >= kMaxStreamData)
                break;
            out.resize(out.size() * 2);
        }
        // The resize may move the buffer, so the output pointer is set anew on each pass from
        // total_out, which counts every byte written so far.
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + zs.total_out);
        zs.avail_out = uInt(out.size() - zs.total_out);
        status = inflate(&zs, Z_NO_FLUSH);
    }
    const size_t size = zs.total_out;
    inflateEnd(&zs);
    // Corrupt data, input that runs out before the end mark, and the size cap all give nothing.
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(size);
    return out;
}

// Where a stream's data starts in `rest`: after "stream" (past the blanks
// from `from`) and one end of line, CR LF or LF, with `length` bytes left
// after it; none where that is not so.
std::optional<size_t> streamDataAt(std::string_view rest, size_t from, long long length)
{
    size_t data = pdfsyntax::skipSpace(rest, from);
    if (rest.substr(data, 6) != "stream")
        return std::nullopt;
    data += 6;
    // Only CR LF or LF count as the end of line after the keyword; a lone CR gives nothing.
    if (rest.substr(data, 2) == "\r\n")
        data += 2;
    else if (rest.substr(data, 1) == "\n")
        data += 1;
    else
        return std::nullopt;
    // The length is compared with what remains instead of being added to the start, so a huge
    // length cannot overflow. With 100 bytes left in all and data at 20, a length of 81 exceeds
    // the 80 left and gives nothing.
    if (static_cast<unsigned long long>(length) > rest.size() - data)
        return std::nullopt;
    return data;
}

} // namespace

FileObjects::FileObjects(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref, const QString &path)
    : m_pdf(pdf)
    , m_file(path)
{
    m_entries.reserve(xref.size());
    for (const auto &[id, entry] : xref) {
        // The lowest generation listed for a number is the one read here;
        // qpdf decides about any other.
        if (id.getObj() <= 0 || (!m_entries.empty() && m_entries.back().number == id.getObj()))
            continue;
        Entry byNumber;
        byNumber.number = id.getObj();
        byNumber.generation = id.getGen();
        byNumber.type = entry.getType();
        // Entries of any other type keep only their number, generation and type.
        if (byNumber.type == 1) {
            byNumber.offsetOrStream = entry.getOffset();
        } else if (byNumber.type == 2) {
            byNumber.offsetOrStream = entry.getObjStreamNumber();
            byNumber.indexInStream = entry.getObjStreamIndex();
        }
        m_entries.push_back(byNumber);
    }
    // Every slot gets a cache place and a state, whether or not it is an object stream, so one
    // slot index serves all three arrays.
    m_streams.resize(m_entries.size());
    m_streamStates = std::make_unique<std::atomic<StreamState>[]>(m_entries.size());
    const int largest = m_entries.empty() ? 0 : m_entries.back().number;
    // The dense table is built only when the numbers stay close to the count. Numbers 1 to 1000
    // give 1001 places, with place 0 left at -1. Otherwise slotOfNumber searches the sorted
    // entries.
    if (!numberedFarBeyondItsObjects(m_entries.size(), largest)) {
        m_slotByNumber.assign(size_t(largest) + 1, -1);
        for (size_t i = 0; i < m_entries.size(); ++i)
            m_slotByNumber[size_t(m_entries[i].number)] = int(i);
    }
    // If the file does not open or map, m_mapped stays empty: objectAt then refuses every offset,
    // no concurrent reader is given, and nothing is inflated ahead.
    if (m_file.open(QIODevice::ReadOnly) && m_file.size() > 0) {
        if (const uchar *mapped = m_file.map(0, m_file.size()))
            m_mapped = std::string_view(reinterpret_cast<const char *>(mapped), size_t(m_file.size()));
    }
}

FileObjects::~FileObjects()
{
    // The read-ahead thread checks this flag before each stream, so it stops after at most the
    // stream in hand. The join keeps it from touching members that are being destroyed.
    m_stopAhead.store(true, std::memory_order_relaxed);
    if (m_ahead.joinable())
        m_ahead.join();
}

int FileObjects::slotOfNumber(int number) const
{
    if (!m_slotByNumber.empty())
        return number > 0 && size_t(number) < m_slotByNumber.size() ? m_slotByNumber[size_t(number)] : -1;
    // m_entries is sorted by number with no repeats, so the first entry not below the number is
    // the only candidate.
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), number,
                                        [](const Entry &entry, int wanted) { return entry.number < wanted; });
    return found != m_entries.end() && found->number == number ? int(found - m_entries.begin()) : -1;
}

int FileObjects::slotOf(QPDFObjGen id) const
{
    const int slot = slotOfNumber(id.getObj());
    // An object of another generation than the one listed: qpdf decides.
    return slot >= 0 && m_entries[size_t(slot)].generation == id.getGen() ? slot : -1;
}

FileObjects::Entry FileObjects::entryOf(QPDFObjGen id) const
{
    const int slot = slotOf(id);
    return slot < 0 ? Entry() : m_entries[size_t(slot)];
}

bool FileObjects::isCompressed(QPDFObjGen id) const
{
    return entryOf(id).type == 2;
}

// Reads from the mapped file only, never through qpdf, so it can be used away from the opening
// thread. Each lookup that finds nothing sets missed, which stays set until clearMissed, so one
// check covers a whole batch of lookups.
class FileObjects::ConcurrentReader : public ConcurrentObjects
{
public:
    explicit ConcurrentReader(FileObjects &objects)
        : m_objects(objects)
    {
    }

    std::optional<std::string_view> text(QPDFObjGen id) override
    {
        const std::optional<std::string_view> found = m_objects.textFromFile(id, Asking::FileOnly);
        if (!found)
            m_missed = true;
        return found;
    }

    bool missed() const override
    {
        return m_missed;
    }

    void clearMissed() override
    {
        m_missed = false;
    }

private:
    FileObjects &m_objects;
    bool m_missed = false;
};

std::unique_ptr<ConcurrentObjects> FileObjects::concurrentReader()
{
    // Without a mapping there is nothing this reader could find.
    if (m_mapped.empty())
        return nullptr;
    return std::make_unique<ConcurrentReader>(*this);
}

std::optional<std::string_view> FileObjects::text(QPDFObjGen id)
{
    // Asking::Qpdf also lets an object stream that the file cannot give plainly be read through
    // qpdf before qpdf is asked for the object itself.
    if (const std::optional<std::string_view> found = textFromFile(id, Asking::Qpdf))
        return found;
    return textFromQpdf(id);
}

std::optional<std::string_view> FileObjects::textFromFile(QPDFObjGen id, Asking asking)
{
    const Entry entry = entryOf(id);
    if (entry.type == 1)
        return textInFile(id, entry.offsetOrStream);
    if (entry.type == 2) {
        const ObjectStream *stream = objectStream(int(entry.offsetOrStream), asking);
        const int index = entry.indexInStream;
        // The number recorded in the stream's own header must match the one asked for, so an index
        // that points at another object gives nothing.
        if (stream && index >= 0 && size_t(index) < stream->objects.size()
            && stream->objects[size_t(index)].first == id.getObj())
            return stream->objects[size_t(index)].second;
    }
    return std::nullopt;
}

std::optional<FileObjects::ObjectAt> FileObjects::objectAt(QPDFObjGen id, qpdf_offset_t offset) const
{
    if (offset < 0 || size_t(offset) >= m_mapped.size())
        return std::nullopt;
    // The header must stand exactly at the offset, with single spaces: object 12 generation 0 must
    // begin with "12 0 obj".
    const std::string header = std::to_string(id.getObj()) + " " + std::to_string(id.getGen()) + " obj";
    const std::string_view rest = m_mapped.substr(size_t(offset));
    if (rest.substr(0, header.size()) != header)
        return std::nullopt;
    const size_t start = pdfsyntax::skipSpace(rest, header.size());
    const size_t end = pdfsyntax::valueEnd(rest, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return ObjectAt{rest, start, end};
}

std::optional<std::string_view> FileObjects::textInFile(QPDFObjGen id, qpdf_offset_t offset)
{
    // "N G obj value endobj"; a stream's dictionary is followed by "stream".
    const std::optional<ObjectAt> object = objectAt(id, offset);
    // A stream, whose dictionary is followed by "stream" instead of "endobj", gives nothing here;
    // text() then asks qpdf for it.
    if (!object || object->rest.substr(pdfsyntax::skipSpace(object->rest, object->end), 6) != "endobj")
        return std::nullopt;
    return object->value();
}

std::optional<FileObjects::Stored> FileObjects::stored(QPDFObjGen id, bool *missing)
{
    // The cross-reference entries list the objects in use only.
    *missing = slotOfNumber(id.getObj()) < 0;
    const Entry entry = entryOf(id);
    if (entry.type == 1)
        return storedInFile(id, entry.offsetOrStream);
    if (entry.type == 2) {
        // Objects inside object streams are never streams themselves, so they have no data. Going
        // through text() may ask qpdf.
        if (const std::optional<std::string_view> value = text(id))
            return Stored{*value, std::nullopt};
    }
    return std::nullopt;
}

std::optional<FileObjects::Stored> FileObjects::storedInFile(QPDFObjGen id, qpdf_offset_t offset)
{
    const std::optional<ObjectAt> object = objectAt(id, offset);
    if (!object)
        return std::nullopt;
    const std::string_view rest = object->rest;
    if (rest.substr(pdfsyntax::skipSpace(rest, object->end), 6) == "endobj")
        return Stored{object->value(), std::nullopt};
    // "N G obj << .. /Length L .. >> stream", an end of line, L bytes, and
    // "endstream" after at most an end of line.
    const auto entries = pdfsyntax::dictionaryEntries(object->value());
    if (!entries)
        return std::nullopt;
    const std::optional<long long> length
        = pdfsyntax::integerOf(resolved(pdfsyntax::valueOf(*entries, "Length"), *this));
    if (!length || *length < 0)
        return std::nullopt;
    const std::optional<size_t> data = streamDataAt(rest, object->end, *length);
    if (!data)
        return std::nullopt;
    // Between the data and "endstream" there may be CR LF, LF, CR or nothing. With data at 40 and
    // a length of 100, "endstream" is looked for at 142, 141, 141 or 140.
    size_t after = *data + size_t(*length);
    if (rest.substr(after, 2) == "\r\n")
        after += 2;
    else if (rest.substr(after, 1) == "\n" || rest.substr(after, 1) == "\r")
        after += 1;
    if (rest.substr(after, 9) != "endstream")
        return std::nullopt;
    return Stored{object->value(), rest.substr(*data, size_t(*length))};
}

std::optional<std::string_view> FileObjects::textFromQpdf(QPDFObjGen id)
{
    try {
        // Only the thread that opened the file may come here; a qpdf failure gives nothing.
        std::optional<std::string> value = valueText(m_pdf.getObject(id));
        if (!value)
            return std::nullopt;
        m_fromQpdf.push_back(std::move(*value));
        return std::string_view(m_fromQpdf.back());
    } catch (const QPDFExc &) {
        return std::nullopt;
    }
}

std::optional<std::string> FileObjects::inflatedFromFile(int number, long long &count, long long &first, Asking asking)
{
    // "N 0 obj << /Type /ObjStm /N .. /First .. /Length .. /Filter /FlateDecode >> stream" and the data.
    const Entry entry = entryOf(QPDFObjGen(number, 0));
    const std::optional<ObjectAt> object
        = entry.type == 1 ? objectAt(QPDFObjGen(number, 0), entry.offsetOrStream) : std::nullopt;
    const auto entries = object ? pdfsyntax::dictionaryEntries(object->value()) : std::nullopt;
    if (!entries || !pdfsyntax::isName(pdfsyntax::valueOf(*entries, "Type"), "ObjStm")
        || !pdfsyntax::valueOf(*entries, "DecodeParms").empty())
        return std::nullopt;
    const std::string_view filter = pdfsyntax::valueOf(*entries, "Filter");
    const auto filters = pdfsyntax::arrayItems(filter);
    if (!pdfsyntax::isName(filter, "FlateDecode")
        && !(filters && filters->size() == 1 && pdfsyntax::isName(filters->front(), "FlateDecode")))
        return std::nullopt;
    // Read as integers: a count or an offset of 1e30 fits no integer type.
    const std::optional<long long> n = pdfsyntax::integerOf(pdfsyntax::valueOf(*entries, "N"));
    const std::optional<long long> firstOffset = pdfsyntax::integerOf(pdfsyntax::valueOf(*entries, "First"));
    // A length in an object of its own may lead to qpdf, which only the
    // thread that opened the file may ask.
    const std::string_view lengthValue = pdfsyntax::valueOf(*entries, "Length");
    // Without Asking::Qpdf the length value is taken as written and is never resolved.
    const std::optional<long long> length
        = pdfsyntax::integerOf(asking == Asking::Qpdf ? resolved(lengthValue, *this) : lengthValue);
    if (!n || !firstOffset || !length || *n < 0 || *firstOffset < 0 || *length < 0)
        return std::nullopt;
    const std::optional<size_t> data = streamDataAt(object->rest, object->end, *length);
    if (!data)
        return std::nullopt;
    // These are set before inflating, so they may hold values even when the inflation then fails.
    count = *n;
    first = *firstOffset;
    return inflated(object->rest.substr(*data, size_t(*length)));
}

bool FileObjects::readStreamData(int number, ObjectStream &stream, long long &count, long long &first, Asking asking)
{
    if (std::optional<std::string> data = inflatedFromFile(number, count, first, asking)) {
        stream.data = std::move(*data);
        return true;
    }
    // File-only readers stop here and leave the stream for the opening thread.
    if (asking == Asking::FileOnly)
        return false;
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
        // qpdf decodes the data itself, so filters that the file path refuses can still be read
        // here.
        const std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
        stream.data.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        return true;
    } catch (const QPDFExc &) {
        return false;
    }
}

std::unique_ptr<FileObjects::ObjectStream> FileObjects::parsedStream(int number, Asking asking)
{
    // Asking qpdf, a stream that fails to read is still returned, empty, so its slot is marked
    // read and never tried again. File-only, the result is null and the slot stays open.
    auto stream = std::make_unique<ObjectStream>(); // kept empty when it does not read
    long long count = 0;
    long long first = 0;
    if (!readStreamData(number, *stream, count, first, asking))
        return asking == Asking::FileOnly ? nullptr : std::move(stream);
    // A /First beyond the data clears the data; with no objects, objectStream gives nothing for
    // this stream.
    if (first < 0 || first > static_cast<long long>(stream->data.size())) {
        stream->data.clear();
        return stream;
    }

    // The stream starts with N pairs "object-number offset"; the offsets
    // count from /First and grow from one object to the next. An offset is
    // compared with the room after /First, never added to it: a forged one
    // near 2^63 would overflow the sum.
    const size_t objectsSize = stream->data.size() - size_t(first);
    // The header is copied so that strtol and strtoll stop at its terminating null and never read
    // on into the object data after /First.
    const std::string header = stream->data.substr(0, size_t(first));
    const char *cursor = header.c_str();
    std::vector<std::pair<int, size_t>> starts;
    for (long long i = 0; i < count; ++i) {
        char *end = nullptr;
        const long objectNumber = std::strtol(cursor, &end, 10);
        const char *afterNumber = end;
        const long long offset = std::strtoll(afterNumber, &end, 10);
        // Each pair must hold a parsed positive number that fits an int and a parsed offset inside
        // the room after /First, and the starts must not go down. With /First 20, data of 120
        // bytes and a pair "7 30", the start is 50; a next pair "8 25" starts at 45, so the whole
        // stream is cleared.
        if (end == afterNumber || afterNumber == cursor || objectNumber <= 0
            || objectNumber > std::numeric_limits<int>::max() || offset < 0
            || static_cast<unsigned long long>(offset) > objectsSize
            || (!starts.empty() && size_t(first) + size_t(offset) < starts.back().second)) {
            stream->data.clear();
            return stream;
        }
        starts.emplace_back(int(objectNumber), size_t(first) + size_t(offset));
        cursor = end;
    }
    const std::string_view data(stream->data);
    for (size_t i = 0; i < starts.size(); ++i) {
        // Each object runs up to the start of the next one, or to the end of the data, so any
        // blanks after it are part of its view.
        const size_t end = i + 1 < starts.size() ? starts[i + 1].second : data.size();
        stream->objects.emplace_back(starts[i].first, data.substr(starts[i].second, end - starts[i].second));
    }
    return stream;
}

void FileObjects::finishReading(size_t slot, std::unique_ptr<ObjectStream> stream)
{
    const bool read = stream != nullptr;
    if (read)
        m_streams[slot] = std::move(stream);
    {
        // The state is stored under the mutex, so a waiter that has just found it still reading
        // cannot miss the notification. A null stream puts the slot back to not read for a later
        // caller.
        const std::lock_guard<std::mutex> lock(m_readMutex);
        m_streamStates[slot].store(read ? StreamState::Read : StreamState::NotRead, std::memory_order_release);
    }
    m_readDone.notify_all();
}

const FileObjects::ObjectStream *FileObjects::objectStream(int number, Asking asking)
{
    const int slot = slotOf(QPDFObjGen(number, 0));
    if (slot < 0)
        return nullptr;
    std::atomic<StreamState> &state = m_streamStates[size_t(slot)];
    for (;;) {
        StreamState expected = StreamState::NotRead;
        // Read is final, so the cache is then filled and no longer changes.
        if (state.load(std::memory_order_acquire) == StreamState::Read)
            break;
        // Only the caller that moves the slot from not read to reading parses it; the others wait
        // below.
        if (state.compare_exchange_strong(expected, StreamState::Reading, std::memory_order_acq_rel)) {
            std::unique_ptr<ObjectStream> stream;
            try {
                stream = parsedStream(number, asking);
            } catch (...) {
                // Left as not read, or a thread waiting for it would wait for
                // ever, and the run with it.
                finishReading(size_t(slot), nullptr);
                throw;
            }
            // Asking qpdf, the stream is always read, if only as an empty one.
            finishReading(size_t(slot), std::move(stream));
            // A file-only attempt that failed leaves the slot not read, so this caller gets
            // nothing while qpdf may still read the stream later.
            if (state.load(std::memory_order_acquire) != StreamState::Read)
                return nullptr;
            break;
        }
        // Another thread has it in hand: it either reads it or leaves it to
        // us.
        std::unique_lock<std::mutex> lock(m_readMutex);
        // Woken once the slot leaves reading; the loop then finds it read, or not read and free to
        // claim.
        m_readDone.wait(lock, [&state] { return state.load(std::memory_order_acquire) != StreamState::Reading; });
    }
    const ObjectStream *stream = m_streams[size_t(slot)].get();
    // A stream that was read but holds no objects, empty or badly formed, counts as absent.
    return stream && !stream->objects.empty() ? stream : nullptr;
}

void FileObjects::inflateAhead()
{
    // Starts once only, and only with the file mapped, since it never asks qpdf.
    if (m_ahead.joinable() || m_mapped.empty())
        return;
    // Distinct numbers of the streams that hold compressed objects, in ascending order.
    std::vector<int> streams;
    for (const Entry &entry : m_entries) {
        if (entry.type == 2)
            streams.push_back(int(entry.offsetOrStream));
    }
    std::sort(streams.begin(), streams.end());
    streams.erase(std::unique(streams.begin(), streams.end()), streams.end());
    m_ahead = std::thread([this, streams = std::move(streams)] {
        size_t inflated = 0;
        for (const int number : streams) {
            // The limit is checked before each stream, so one stream may carry the total past it:
            // with 60 MiB inflated, a further 10 MiB stream is read, and the thread stops at 70
            // MiB.
            if (m_stopAhead.load(std::memory_order_relaxed) || inflated > kMaxInflatedAhead)
                return;
            const int slot = slotOf(QPDFObjGen(number, 0));
            StreamState expected = StreamState::NotRead;
            // A slot that another thread has in hand or has already read is skipped, never waited
            // for.
            if (slot < 0
                || !m_streamStates[size_t(slot)].compare_exchange_strong(expected, StreamState::Reading,
                                                                         std::memory_order_acq_rel))
                continue;
            std::unique_ptr<ObjectStream> stream = parsedStream(number, Asking::FileOnly);
            if (stream)
                inflated += stream->data.size();
            finishReading(size_t(slot), std::move(stream));
        }
    });
}
