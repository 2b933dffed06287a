#include "rendora/png/rundeflate.h"

#include <QtEndian>

#include <cstring>

#include <zlib.h>

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr quint32 kAdlerBase = 65521;

quint32 reversedBits(quint32 code, int length)
{
    quint32 reversed = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        reversed = (reversed << 1) | (code & 1);
    return reversed;
}

// The fixed Huffman codes of deflate, bit-reversed as they go into the stream,
// and for every match length its length code with the extra bits appended.
struct FixedCodes
{
    quint32 literal[257];
    quint8 literalBits[257];
    quint32 length[kMaxMatch + 1];
    quint8 lengthBits[kMaxMatch + 1];

    FixedCodes()
    {
        for (int symbol = 0; symbol <= 256; ++symbol) {
            quint32 code;
            int bits;
            if (symbol < 144) {
                code = 0x30 + symbol;
                bits = 8;
            } else if (symbol < 256) {
                code = 0x190 + symbol - 144;
                bits = 9;
            } else {
                code = 0;
                bits = 7;
            }
            literal[symbol] = reversedBits(code, bits);
            literalBits[symbol] = quint8(bits);
        }
        static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int extra[29]
            = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int matchLength = kMinMatch; matchLength <= kMaxMatch; ++matchLength) {
            int k = 28;
            while (base[k] > matchLength)
                --k;
            const int symbol = 257 + k; // 257..279 have 7-bit codes, 280..285 8-bit ones
            const int bits = symbol < 280 ? 7 : 8;
            const quint32 code
                = reversedBits(symbol < 280 ? quint32(symbol - 256) : quint32(0xc0 + symbol - 280), bits);
            length[matchLength] = code | (quint32(matchLength - base[k]) << bits);
            lengthBits[matchLength] = quint8(bits + extra[k]);
        }
    }
};

class BitWriter
{
public:
    explicit BitWriter(uchar *out)
        : m_out(out)
    {
    }

    void put(quint32 bits, int count)
    {
        m_pending |= quint64(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            qToLittleEndian(quint32(m_pending), m_out);
            m_out += 4;
            m_pending >>= 32;
            m_count -= 32;
        }
    }

    uchar *finish()
    {
        for (; m_count > 0; m_count -= 8, m_pending >>= 8)
            *m_out++ = uchar(m_pending);
        m_count = 0;
        return m_out;
    }

private:
    uchar *m_out;
    quint64 m_pending = 0;
    int m_count = 0;
};

// Adler-32 of the stream: zlib sums the literal stretches; a run of one byte
// value is added in a single step, as a grows by count * byte and b by the
// sum of the count values a takes on the way.
class Adler32
{
public:
    void add(const uchar *bytes, size_t count)
    {
        m_value = quint32(adler32_z(m_value, bytes, count));
    }

    void addRun(uchar byte, quint64 count)
    {
        const quint64 a = m_value & 0xffff;
        const quint64 b = m_value >> 16;
        const quint64 newB = (b + count % kAdlerBase * a + byte * (count * (count + 1) / 2 % kAdlerBase)) % kAdlerBase;
        const quint64 newA = (a + count % kAdlerBase * byte) % kAdlerBase;
        m_value = quint32(newB << 16 | newA);
    }

    quint32 value() const
    {
        return m_value;
    }

private:
    quint32 m_value = quint32(adler32_z(0, nullptr, 0));
};

// Length of the stretch from `from` that equals the bytes `distance` before it.
size_t repeatLength(const uchar *data, size_t from, size_t size, int distance)
{
    size_t end = from;
    while (end + 8 <= size) {
        quint64 ahead;
        quint64 behind;
        std::memcpy(&ahead, data + end, 8);
        std::memcpy(&behind, data + end - distance, 8);
        if (ahead != behind)
            break;
        end += 8;
    }
    while (end < size && data[end] == data[end - distance])
        ++end;
    return end - from;
}

bool matchStartsAt(const uchar *data, size_t at, size_t size, int distance)
{
    return at >= size_t(distance) && at + kMinMatch <= size && data[at] == data[at - distance]
           && data[at + 1] == data[at + 1 - distance] && data[at + 2] == data[at + 2 - distance];
}

bool allEqual(const uchar *bytes, int count)
{
    for (int i = 1; i < count; ++i) {
        if (bytes[i] != bytes[0])
            return false;
    }
    return true;
}

} // namespace

QByteArray deflateRuns(const uchar *data, size_t size, int distance)
{
    static const FixedCodes codes;
    // Distance codes 0..3 stand for distances 1..4, five bits, no extra bits.
    const quint32 distanceCode = reversedBits(quint32(distance - 1), 5);

    // Worst case: every byte a 9-bit literal, plus headers and the checksum.
    QByteArray out(qsizetype(size + size / 8 + 32), Qt::Uninitialized);
    auto *begin = reinterpret_cast<uchar *>(out.data());
    begin[0] = 0x78; // deflate, 32 KiB window
    begin[1] = 0x01; // fastest compression; header check bits
    BitWriter writer(begin + 2);
    writer.put(1, 1); // the last block...
    writer.put(1, 2); // ...with the fixed codes
    Adler32 checksum;

    size_t at = 0;
    while (at < size) {
        // Literals up to the next place where at least kMinMatch bytes repeat.
        const size_t stretch = at;
        while (at < size && !matchStartsAt(data, at, size, distance))
            ++at;
        for (size_t i = stretch; i < at; ++i)
            writer.put(codes.literal[data[i]], codes.literalBits[data[i]]);
        checksum.add(data + stretch, at - stretch);
        if (at == size)
            break;

        const size_t run = repeatLength(data, at, size, distance);
        if (allEqual(data + at - distance, distance))
            checksum.addRun(data[at], run);
        else
            checksum.add(data + at, run);
        // Cut into matches of at most 258 bytes; the loop takes care never to
        // leave one or two bytes over, too short for a match of their own.
        size_t left = run;
        while (left > 0) {
            size_t length = left < size_t(kMaxMatch) ? left : size_t(kMaxMatch);
            if (left - length > 0 && left - length < size_t(kMinMatch))
                length = left - kMinMatch;
            writer.put(codes.length[length], codes.lengthBits[length]);
            writer.put(distanceCode, 5);
            left -= length;
        }
        at += run;
    }
    writer.put(codes.literal[256], codes.literalBits[256]); // end of block
    uchar *end = writer.finish();
    qToBigEndian(checksum.value(), end);
    out.truncate(end + 4 - begin);
    return out;
}
