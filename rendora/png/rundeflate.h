#pragma once

#include <QByteArray>

// A zlib stream (RFC 1950 around one RFC 1951 block) made for rendered pages,
// several times faster than zlib at its fastest level.
//
// A page is mostly runs: white margins and the space between letters. The
// encoder looks for nothing else: a byte string that repeats the bytes
// `distance` before it (one pixel back, with distance = bytes per pixel) is sent
// as matches, everything else as literals, all with the fixed Huffman codes, so
// there are no hash tables, no code tables to build and no search. The output
// is larger than zlib's (about 1.7 to 2 times on text pages) but any PNG reader
// inflates it; the checksum of a run of equal bytes is computed in one step.
QByteArray deflateRuns(const uchar *data, size_t size, int distance);
