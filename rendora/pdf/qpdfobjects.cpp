#include "rendora/pdf/qpdfobjects.h"

#include "rendora/pdf/objecttext.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <limits>

QPDFObjectHandle parsedValue(QPDF &pdf, std::string_view text)
{
    return QPDFObjectHandle::parse(&pdf, "[ " + std::string(text) + " ]", "the cut").getArrayItem(0);
}

QpdfSourceObjects::QpdfSourceObjects(QPDF &pdf)
    : m_pdf(pdf)
{
}

std::optional<std::string_view> QpdfSourceObjects::text(QPDFObjGen id)
{
    auto found = m_texts.find(id);
    if (found == m_texts.end())
        found = m_texts.emplace(id, valueText(m_pdf.getObject(id))).first;
    if (!found->second)
        return std::nullopt;
    return std::string_view(*found->second);
}

QpdfCutObjects::QpdfCutObjects(QPDF &pdf)
    : m_pdf(pdf)
{
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    if (size.isInteger() && size.getIntValue() > 0 && size.getIntValue() < std::numeric_limits<int>::max())
        m_nextNumber = size.getIntValueAsInt();
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    if (!xref.empty())
        m_nextNumber = std::max(m_nextNumber, xref.rbegin()->first.getObj() + 1);
    // Objects qpdf made itself while reading, such as a page written as a
    // direct object that it turned into one of its own, follow the file's.
    while (!m_pdf.getObject(m_nextNumber, 0).isNull())
        ++m_nextNumber;
    m_firstNumber = m_nextNumber;
}

QPDFObjGen QpdfCutObjects::reserve()
{
    // Put in place at once: a reference to it parsed before its value is
    // defined must find it.
    const QPDFObjGen id(m_nextNumber++, 0);
    m_pdf.replaceObject(id, QPDFObjectHandle::newNull());
    return id;
}

QPDFObjectHandle QpdfCutObjects::add(QPDFObjectHandle value)
{
    const QPDFObjGen id = reserve();
    m_pdf.replaceObject(id, value);
    return m_pdf.getObject(id);
}

void QpdfCutObjects::define(QPDFObjGen id, std::string text)
{
    // qpdf, reading an object stream, puts every object of it into its
    // cache, also over one given a new value before: so the source's own
    // value is read first.
    if (id.getObj() < m_firstNumber)
        m_pdf.getObject(id).isNull();
    m_pdf.replaceObject(id, parsedValue(m_pdf, text));
}
