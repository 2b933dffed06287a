/*
 * Reads one object out of a PDF object stream without having qpdf parse the rest of that stream.
 * read() looks the reference up in the cross-reference map, and only an entry of type 2 (an object
 * kept inside an object stream) goes further. loadStream() decodes that stream once and maps each
 * object number to the offset and length of its text, keeping the stream read last so that further
 * reads from it cost no decoding. Any failure, a qpdf exception included, returns the reference
 * unchanged for qpdf to resolve.
 */
#include "compressedobjects.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <cstdlib>

CompressedObjectReader::CompressedObjectReader(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref)
    : m_pdf(pdf)
    , m_xref(xref)
{
}

bool CompressedObjectReader::loadStream(int streamNumber)
{
    // The stream read last is already decoded and split, so nothing is done again.
    if (streamNumber == m_streamNumber)
        return true;
    // Reset before any check, so a stream that fails to read leaves no spans of the earlier one
    // behind and is tried afresh next time.
    m_streamNumber = 0;
    m_spans.clear();
    QPDFObjectHandle stream = m_pdf.getObject(streamNumber, 0);
    if (!stream.isStream())
        return false;
    QPDFObjectHandle dictionary = stream.getDict();
    QPDFObjectHandle count = dictionary.getKey("/N");
    QPDFObjectHandle first = dictionary.getKey("/First");
    if (!dictionary.getKey("/Type").isNameAndEquals("/ObjStm") || !count.isInteger() || !first.isInteger())
        return false;
    const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
    m_data.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
    const long long firstOffset = first.getIntValue();
    if (firstOffset < 0 || firstOffset > static_cast<long long>(m_data.size()))
        return false;

    // The stream starts with N pairs "object-number offset"; the offsets
    // count from /First and grow from one object to the next.
    const std::string header = m_data.substr(0, size_t(firstOffset));
    // The header gets a string of its own, so strtol stops at its terminating zero and never reads
    // on into the objects' text.
    const char *cursor = header.c_str();
    std::vector<std::pair<int, size_t>> starts;
    for (long long i = 0; i < count.getIntValue(); ++i) {
        char *end = nullptr;
        const long number = std::strtol(cursor, &end, 10);
        const char *afterNumber = end;
        const long long offset = std::strtoll(afterNumber, &end, 10);
        // Rejects a pair with a number missing, an object number of zero or less, a negative
        // offset, an offset past the data or one smaller than the last; for example /First 20 with
        // "12 0 13 45" gives starts (12, 20) and (13, 65).
        if (end == afterNumber || afterNumber == cursor || number <= 0 || offset < 0 ||
            firstOffset + offset > static_cast<long long>(m_data.size()) ||
            (!starts.empty() && size_t(firstOffset + offset) < starts.back().second))
            return false;
        starts.emplace_back(int(number), size_t(firstOffset + offset));
        cursor = end;
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        // Each object runs to the start of the next one, the last to the end of the data: with 100
        // bytes of data the example gives 12 -> (20, 45) and 13 -> (65, 35).
        const size_t end = i + 1 < starts.size() ? starts[i + 1].second : m_data.size();
        m_spans[starts[i].first] = {starts[i].second, end - starts[i].second};
    }
    m_streamNumber = streamNumber;
    return true;
}

QPDFObjectHandle CompressedObjectReader::read(QPDFObjectHandle reference)
{
    const auto entry = m_xref.find(reference.getObjGen());
    // Type 2 is an object stored inside an object stream; other entries are left to qpdf.
    if (entry == m_xref.end() || entry->second.getType() != 2)
        return reference;
    try {
        if (!loadStream(entry->second.getObjStreamNumber()))
            return reference;
        const auto span = m_spans.find(reference.getObjectID());
        if (span == m_spans.end())
            return reference;
        // Parsed against m_pdf, so references in the text come back as handles of that same QPDF.
        return QPDFObjectHandle::parse(&m_pdf, m_data.substr(span->second.first, span->second.second),
                                       "object " + std::to_string(reference.getObjectID()));
    } catch (const QPDFExc &) {
        return reference; // qpdf reads it its own way, with its warnings
    }
}
