#pragma once

#include "rendora/pdf/sourceobjects.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>
#include <string_view>

class QPDF;

// A value written as text made a qpdf object; a reference stays one.
// (qpdf's parser reads "N G R" as a reference only inside a container.)
// Throws QPDFExc for text qpdf cannot parse.
QPDFObjectHandle parsedValue(QPDF &pdf, std::string_view text);

// The source's objects as qpdf reads them (with its repairs), for the full
// rewrite. Each object's text is taken once and kept, so it stays the
// source's even after the cut has given the object a new value.
class QpdfSourceObjects : public SourceObjects
{
public:
    explicit QpdfSourceObjects(QPDF &pdf);
    std::optional<std::string_view> text(QPDFObjGen id) override;

private:
    QPDF &m_pdf;
    std::map<QPDFObjGen, std::optional<std::string>> m_texts;
};

// New and changed objects of the full rewrite, made qpdf objects at once.
// New objects are numbered here, after the source's: qpdf's own numbering
// (makeIndirectObject) first reads every object of the document, which for a
// cut that keeps a few pages of a large manual is most of its time and memory.
// reserve() throws QPDFExc when the source's numbers leave none for the cut
// (a file numbered up to the largest int).
class QpdfCutObjects : public CutObjects
{
public:
    explicit QpdfCutObjects(QPDF &pdf);
    QPDFObjGen reserve() override;
    void define(QPDFObjGen id, std::string text) override;
    // A new object with the value of a direct one; returns the reference.
    QPDFObjectHandle add(QPDFObjectHandle value);

private:
    QPDF &m_pdf;
    int m_firstNumber = 1; // of the new objects
    long long m_nextNumber = 1;
};
