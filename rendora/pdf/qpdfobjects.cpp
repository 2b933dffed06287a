#include "rendora/pdf/qpdfobjects.h"

#include "rendora/pdf/objecttext.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include <algorithm>
#include <exception>
#include <limits>

QPDFObjectHandle parsedValue(QPDF &pdf, std::string_view text)
{
    try {
        return QPDFObjectHandle::parse(&pdf, "[ " + std::string(text) + " ]", "the cut").getArrayItem(0);
    } catch (const QPDFExc &) {
        throw;
    } catch (const std::exception &e) {
        // qpdf's parser throws a plain exception for a number that fits no
        // 64-bit integer (1e30 written out in digits): such a value is as
        // damaged as any other it cannot read, and is reported as one.
        throw QPDFExc(qpdf_e_damaged_pdf, pdf.getFilename(), "", 0, e.what());
    }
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
        m_nextNumber = size.getIntValue();
    const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
    if (!xref.empty())
        m_nextNumber = std::max(m_nextNumber, xref.rbegin()->first.getObj() + 1LL);
    // Objects qpdf made itself while reading, such as a page written as a
    // direct object that it turned into one of its own, follow the file's.
    while (m_nextNumber <= std::numeric_limits<int>::max() && !m_pdf.getObject(int(m_nextNumber), 0).isNull())
        ++m_nextNumber;
    m_firstNumber = int(std::min<long long>(m_nextNumber, std::numeric_limits<int>::max()));
}

QPDFObjGen QpdfCutObjects::reserve()
{
    if (m_nextNumber > std::numeric_limits<int>::max())
        throw QPDFExc(qpdf_e_damaged_pdf, m_pdf.getFilename(), "", 0,
                      "its object numbers reach the largest there is, and leave none for the cut");
    // Put in place at once: a reference to it parsed before its value is
    // defined must find it.
    const QPDFObjGen id(int(m_nextNumber++), 0);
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
