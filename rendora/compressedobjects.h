#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <map>
#include <string>
#include <vector>

class QPDF;

// Reads single objects out of object streams. qpdf, asked for one object of an
// object stream, parses and keeps every object of that stream; a pdfTeX
// manual spreads its page dictionaries over hundreds of streams of a hundred
// objects each, so reading the page tree would load most of the document.
// This reader parses only the object asked for; the references in it stay
// unresolved handles of the same QPDF.
class CompressedObjectReader
{
public:
    // xref: the document's cross-reference entries (QPDF::getXRefTable()).
    CompressedObjectReader(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref);

    // The object reference points at, parsed on its own when it lies in an
    // object stream; otherwise (or when the stream does not read as one) the
    // reference itself, which qpdf resolves as usual when it is used.
    QPDFObjectHandle read(QPDFObjectHandle reference);

private:
    bool loadStream(int streamNumber);

    QPDF &m_pdf;
    const std::map<QPDFObjGen, QPDFXRefEntry> &m_xref;
    // The stream read last: a page tree mostly goes through its streams in
    // order, a few pages each.
    int m_streamNumber = 0;
    std::string m_data;
    std::map<int, std::pair<size_t, size_t>> m_spans; // object number -> its text in m_data
};
