#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <QFile>
#include <QString>

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QPDF;

// The source's objects as text, read where the cross-reference entries say
// they are: in the mapped file, or in an object stream, which is inflated
// once and kept. qpdf, asked for one object of an object stream, parses and
// keeps every object of that stream; a pdfTeX manual spreads its pages and
// forty thousand links over hundreds of such streams, so going through qpdf
// would load the whole document. What does not read plainly here (a damaged
// entry, a stream with filters other than Flate) is asked of qpdf instead.
// Meant for a file that is not encrypted.
class FileObjects : public SourceObjects
{
public:
    // xref: the document's cross-reference entries (QPDF::getXRefTable());
    // pdf must outlive this reader.
    FileObjects(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref, const QString &path);
    ~FileObjects() override;

    std::optional<std::string_view> text(QPDFObjGen id) override;
    // Reads what lies plainly in the file, and in object streams that
    // inflate from the file alone, on any thread.
    std::unique_ptr<ConcurrentObjects> concurrentReader() override;

    // An object as the file stores it, for a copy that keeps its bytes: its
    // value (a stream's dictionary) and a stream's data still encoded.
    struct Stored
    {
        std::string_view value;
        std::optional<std::string_view> streamData;
    };
    // Nothing when the file has no such object (a reference to it reads as
    // null) or it does not read plainly; missing tells which.
    std::optional<Stored> stored(QPDFObjGen id, bool *missing);
    // Whether the object lies in an object stream (it was not read by qpdf).
    bool isCompressed(QPDFObjGen id) const;

    // Starts inflating the file's object streams, in the order of their
    // numbers, on a thread of its own, while this one reads: a cut of a large
    // manual reads from nearly all of them, and inflating is a good part of
    // its time. What that thread cannot read from the file alone is left to
    // this one. The thread ends with this reader.
    void inflateAhead();

private:
    struct ObjectStream
    {
        std::string data;
        std::vector<std::pair<int, std::string_view>> objects; // object number and text, in stream order
    };

    // What the cross-reference entry of an object says, held compactly.
    struct Entry
    {
        int number = 0;
        int generation = -1; // -1: no entry
        int type = 0;
        long long offsetOrStream = 0;
        int indexInStream = 0;
    };
    // Where the entry of the object is in m_entries; -1 for none.
    int slotOf(QPDFObjGen id) const;
    int slotOfNumber(int number) const;
    Entry entryOf(QPDFObjGen id) const;
    // Whether a stream's reading may ask qpdf: only the thread that opened the
    // file may.
    enum class Asking { Qpdf, FileOnly };
    class ConcurrentReader;
    // The text where the file, or an object stream, holds it plainly.
    std::optional<std::string_view> textFromFile(QPDFObjGen id, Asking asking);
    // Nothing where the stream does not read, or reading it is left to the
    // thread that may ask qpdf.
    const ObjectStream *objectStream(int number, Asking asking);
    // Ends the reading of the stream in the slot: kept when read, else left
    // for another thread.
    void finishReading(size_t slot, std::unique_ptr<ObjectStream> stream);
    // Asked of qpdf where the file does not read plainly: an empty stream when
    // it does not read at all. Nothing when it reads from the file alone and
    // does not.
    std::unique_ptr<ObjectStream> parsedStream(int number, Asking asking);
    bool readStreamData(int number, ObjectStream &stream, long long &count, long long &first, Asking asking);
    std::optional<std::string> inflatedFromFile(int number, long long &count, long long &first, Asking asking);
    // "N G obj" at offset and the value after it: the file from the offset
    // on, and where in it the value starts and ends.
    struct ObjectAt
    {
        std::string_view rest;
        size_t start = 0;
        size_t end = 0;
        std::string_view value() const
        {
            return rest.substr(start, end - start);
        }
    };
    std::optional<ObjectAt> objectAt(QPDFObjGen id, qpdf_offset_t offset) const;
    std::optional<std::string_view> textInFile(QPDFObjGen id, qpdf_offset_t offset);
    std::optional<Stored> storedInFile(QPDFObjGen id, qpdf_offset_t offset);
    std::optional<std::string_view> textFromQpdf(QPDFObjGen id);

    QPDF &m_pdf;
    // One entry for each object of the file, by number. Where the numbers are
    // about as many as the objects, a slot for every number finds them at
    // once (the search would be most of the cost of reading a small object);
    // a file numbered far beyond its objects is searched instead, so that its
    // largest number costs nothing.
    std::vector<Entry> m_entries;
    std::vector<int> m_slotByNumber; // index into m_entries, -1 for none; empty for a search
    QFile m_file;
    std::string_view m_mapped;
    // By the slot of the stream's entry; read on first use, an empty one when
    // it does not read. A slot is written by the thread that moved its state
    // from NotRead to Reading, and read by any once the state is Read.
    enum class StreamState : unsigned char { NotRead, Reading, Read };
    std::vector<std::unique_ptr<ObjectStream>> m_streams;
    std::unique_ptr<std::atomic<StreamState>[]> m_streamStates;
    std::thread m_ahead;
    std::atomic<bool> m_stopAhead{false};
    std::mutex m_readMutex;             // guards the end of a stream's reading, for
    std::condition_variable m_readDone; // the wait for a stream another thread has in hand
    std::deque<std::string> m_fromQpdf;
};
