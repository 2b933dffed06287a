/*
 * Writes qpdf objects as PDF text without resolving references. objectText() returns an indirect
 * object's own "N G R". valueText() rebuilds direct dictionaries and arrays item by item through
 * objectText(), and only leaves go to unparseResolved().
 */
#include "rendora/pdf/objecttext.h"

bool isGiven(QPDFObjectHandle value)
{
    return value.isIndirect() || !value.isNull();
}

std::string dictionaryText(QPDFObjectHandle dictionary, const std::string &extraEntries)
{
    std::string text = "<<";
    for (const auto &[key, value] : dictionary.getDictAsMap())
        text += " " + QPDFObjectHandle::newName(key).unparse() + " " + objectText(value);
    return text + extraEntries + " >>";
}

std::optional<std::string> valueText(QPDFObjectHandle object)
{
    if (object.isStream())
        return std::nullopt;
    if (object.isDictionary())
        return dictionaryText(object);
    if (object.isArray()) {
        std::string text = "[";
        for (const QPDFObjectHandle &item : object.getArrayAsVector())
            text += " " + objectText(item);
        return text + " ]";
    }
    return object.unparseResolved();
}

std::string objectText(QPDFObjectHandle object)
{
    if (object.isIndirect())
        return object.unparse();
    // Only a direct stream has no value text here; it falls back to unparse().
    return valueText(object).value_or(object.unparse());
}
