#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>

// qpdf objects written out as PDF text. References stay "N G R" and are
// never followed, so nothing they point at is loaded (unparse() itself would
// read every referenced value of a direct dictionary to skip the null ones).

// Whether a dictionary gives the value at all; a reference counts as given
// without being read.
bool isGiven(QPDFObjectHandle value);

std::string objectText(QPDFObjectHandle object);
// extraEntries: further " /Key value" pairs, such as references to new objects.
std::string dictionaryText(QPDFObjectHandle dictionary, const std::string &extraEntries = std::string());
// The value of an object, also of an indirect one; nothing for a stream.
std::optional<std::string> valueText(QPDFObjectHandle object);
