#include "rendora/pdf/objectnumbering.h"

#include <qpdf/QPDF.hh>

namespace {

// A million bytes of four-byte slots.
constexpr long long kFewNumbers = 1 << 18;
// Files leave numbers unused (objects deleted by an update, free entries);
// four numbers to an object is more than any producer leaves.
constexpr long long kNumbersPerObject = 4;

} // namespace

bool numberedFarBeyondItsObjects(size_t objectCount, long long largestNumber)
{
    return largestNumber >= kFewNumbers && largestNumber / kNumbersPerObject > static_cast<long long>(objectCount);
}

bool numberedFarBeyondItsObjects(QPDF &pdf)
{
    return numberedFarBeyondItsObjects(pdf, pdf.getXRefTable());
}

bool numberedFarBeyondItsObjects(QPDF &pdf, const std::map<QPDFObjGen, QPDFXRefEntry> &xref)
{
    long long largest = xref.empty() ? 0 : xref.rbegin()->first.getObj();
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    if (size.isInteger() && size.getIntValue() > largest)
        largest = size.getIntValue() - 1;
    return numberedFarBeyondItsObjects(xref.size(), largest);
}
