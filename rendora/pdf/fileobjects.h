#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <QFile>
#include <QString>

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <deque>
#include <map>
#include <memory>
#include <string>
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
    const ObjectStream *objectStream(int number);
    bool readStreamData(int number, ObjectStream &stream, long long &count, long long &first);
    std::optional<std::string> inflatedFromFile(int number, long long &count, long long &first);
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
    // it does not read.
    std::vector<std::unique_ptr<ObjectStream>> m_streams;
    std::deque<std::string> m_fromQpdf;
};
