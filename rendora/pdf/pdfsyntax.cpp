/*
 * Scans PDF syntax straight from text, without building objects. The scanners find where a value
 * ends from its first byte, recursing into dictionaries and arrays up to a fixed depth, and report
 * failure as npos or nothing. The readers split a dictionary into keys and value texts or an array
 * into items, collect references, and turn a value into a number, integer, string bytes or name;
 * views point into the given text, which must outlive them. The writers go the other way: numbers,
 * strings, names, references and dictionaries with some entries replaced.
 */
#include "rendora/pdf/pdfsyntax.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pdfsyntax {
namespace {

// Deeper nesting than any producer writes; a file that nests deeper is
// refused rather than allowed to exhaust the stack.
constexpr int kMaxDepth = 100;

enum CharClass : unsigned char { Regular, White, Delimiter };

// Scanning a large document's annotations is mostly asking what kind of
// character comes next: a table answers at once.
struct CharClasses
{
    CharClass of[256];
    // Evaluated at compile time: every byte is Regular except the six whitespace bytes and ten
    // delimiters listed, so any byte of 128 or more is Regular.
    constexpr CharClasses()
        : of()
    {
        for (int c = 0; c < 256; ++c)
            of[c] = Regular;
        for (const char c : {' ', '\n', '\r', '\t', '\f', '\0'})
            of[static_cast<unsigned char>(c)] = White;
        for (const char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
            of[static_cast<unsigned char>(c)] = Delimiter;
    }
};
constexpr CharClasses kCharClasses;

bool isWhite(char c)
{
    return kCharClasses.of[static_cast<unsigned char>(c)] == White;
}

bool isDelimiter(char c)
{
    return kCharClasses.of[static_cast<unsigned char>(c)] == Delimiter;
}

bool isRegular(char c)
{
    return kCharClasses.of[static_cast<unsigned char>(c)] == Regular;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first position from pos that holds a blank or delimiter, or the text's size; pos itself when
// that byte is already one, giving an empty token.
size_t regularEnd(std::string_view text, size_t pos)
{
    while (pos < text.size() && isRegular(text[pos]))
        ++pos;
    return pos;
}

// skipSpace() for the scanners here, which call it between any two tokens:
// most often the next character is no blank at all, or a single space.
inline size_t skipBlanks(std::string_view text, size_t pos)
{
    if (pos < text.size() && !isWhite(text[pos]) && text[pos] != '%')
        return pos;
    return skipSpace(text, pos);
}

// ASCII digits only: no sign or point, and an empty token is refused.
bool isUnsignedInteger(std::string_view token)
{
    if (token.empty())
        return false;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// -1 for any other byte; callers use it both to refuse and to skip bytes.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A number written plainly, "-12.25", with at most 15 digits: those make an
// exact integer, and 10^k an exact double, so their quotient is the correctly
// rounded value, the one from_chars() reads. Nothing for any other text.
std::optional<double> plainDecimal(std::string_view text)
{
    // Indexed by the count of decimals, which the limit of 15 digits keeps within the table.
    static constexpr double kPowersOfTen[]
        = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t pos = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        ++pos;
    long long digits = 0;
    int digitCount = 0;
    int decimals = 0;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (isDigit(c)) {
            // Leading zeros count too, so a longer text falls through to from_chars() in
            // numberOf().
            if (++digitCount > 15)
                return std::nullopt;
            digits = digits * 10 + (c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // A second point, a sign past the first byte, or any other byte refuses the text.
            return std::nullopt;
        }
    }
    // A lone "-" or "." has no digits.
    if (digitCount == 0)
        return std::nullopt;
    // "-12.25": digits 1225 and decimals 2, so 1225 / 100 = 12.25, then negated.
    const double value = double(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

// Called at the opening parenthesis. It counts nesting, so balanced parentheses stay inside, and a
// backslash skips the byte after it. For "(a(b)c)" it returns the position past the last ")"; npos
// when the text ends first.
size_t literalStringEnd(std::string_view text, size_t pos)
{
    int open = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\\')
            ++pos;
        else if (c == '(')
            ++open;
        else if (c == ')' && --open == 0)
            return pos + 1;
    }
    return std::string_view::npos;
}

// Starts past the "<"; only hex digits and blanks may come before ">", and any other byte gives
// npos.
size_t hexStringEnd(std::string_view text, size_t pos)
{
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '>')
            return pos + 1;
        if (hexDigit(text[pos]) < 0 && !isWhite(text[pos]))
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

size_t valueEndAt(std::string_view text, size_t pos, int depth);

// Values up to the closing delimiter of a dictionary or an array.
size_t containerEnd(std::string_view text, size_t pos, std::string_view close, int depth)
{
    // Depth rises by one per nesting level, so deeper nesting fails the whole scan instead of
    // recursing further.
    if (depth > kMaxDepth)
        return std::string_view::npos;
    for (;;) {
        pos = skipBlanks(text, pos);
        if (pos >= text.size())
            return std::string_view::npos;
        // The first byte is checked before the whole delimiter, as this runs between every two
        // values.
        if (text[pos] == close.front() && text.substr(pos, close.size()) == close)
            return pos + close.size();
        pos = valueEndAt(text, pos, depth + 1);
        if (pos == std::string_view::npos)
            return pos;
    }
}

// After an unsigned integer at [start, end): the end of "G R" when the
// integer starts a reference, otherwise end.
size_t referenceEnd(std::string_view text, size_t end)
{
    const size_t generation = skipBlanks(text, end);
    // A generation must follow after at least one blank; "12/" or "12]" is a plain integer.
    if (generation == end || generation >= text.size() || !isDigit(text[generation]))
        return end;
    const size_t generationEnd = regularEnd(text, generation);
    if (!isUnsignedInteger(text.substr(generation, generationEnd - generation)))
        return end;
    const size_t r = skipBlanks(text, generationEnd);
    // The R must stand alone, as "Rx" is a keyword. For "12 0 R" the result is the position past
    // R; for "12 0 obj" it is the end of "12", so the 0 is scanned as the next value.
    if (r == generationEnd || r >= text.size() || text[r] != 'R' || regularEnd(text, r) != r + 1)
        return end;
    return r + 1;
}

// The position just past the value that starts at pos, with blanks before it skipped, or npos
// where no whole value starts there.
size_t valueEndAt(std::string_view text, size_t pos, int depth)
{
    pos = skipBlanks(text, pos);
    if (pos >= text.size())
        return std::string_view::npos;
    switch (text[pos]) {
    case '<':
        if (pos + 1 < text.size() && text[pos + 1] == '<')
            return containerEnd(text, pos + 2, ">>", depth);
        return hexStringEnd(text, pos);
    case '[':
        return containerEnd(text, pos + 1, "]", depth);
    case '(':
        return literalStringEnd(text, pos);
    case '/':
        return regularEnd(text, pos + 1);
    case ')':
    case '>':
    case ']':
    case '{':
    case '}':
        return std::string_view::npos;
    default: {
        // A number or a keyword; an unsigned integer may start a reference.
        size_t end = pos;
        bool digits = true;
        // The token runs to the first blank or delimiter; digits stays true only when every byte
        // is a digit, so "-5" or "3.5" never starts a reference.
        for (; end < text.size() && isRegular(text[end]); ++end)
            digits = digits && isDigit(text[end]);
        return digits ? referenceEnd(text, end) : end;
    }
    }
}

// Comments are skipped at the front, but only whitespace is cut from the end.
std::string_view trimmed(std::string_view text)
{
    const size_t start = skipBlanks(text, 0);
    size_t end = text.size();
    while (end > start && isWhite(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// A "#" followed by two hex digits becomes that byte; any other "#" is kept as written, and a name
// without "#" is copied unchanged.
std::string decodedName(std::string_view raw)
{
    if (raw.find('#') == std::string_view::npos)
        return std::string(raw);
    std::string name;
    name.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '#' && i + 2 < raw.size() && hexDigit(raw[i + 1]) >= 0 && hexDigit(raw[i + 2]) >= 0) {
            name.push_back(char(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2])));
            i += 2;
        } else {
            name.push_back(raw[i]);
        }
    }
    return name;
}

// The body comes without its outer parentheses.
std::string literalBytes(std::string_view body)
{
    std::string bytes;
    bytes.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\r') {
            // An end of line inside a string reads as a single line feed.
            if (i + 1 < body.size() && body[i + 1] == '\n')
                ++i;
            c = '\n';
        } else if (c == '\\' && i + 1 < body.size()) {
            // Reached only when a byte follows the backslash; a backslash at the very end is kept
            // as itself.
            c = body[++i];
            switch (c) {
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            case 'b':
                c = '\b';
                break;
            case 'f':
                c = '\f';
                break;
            case '\r':
                if (i + 1 < body.size() && body[i + 1] == '\n')
                    ++i;
                continue; // a backslash before an end of line continues the string
            case '\n':
                continue;
            default:
                // Up to three octal digits make one byte, masked so "\777" gives 255; "\0053"
                // reads as "\005" then "3". Other escaped bytes, such as parentheses and
                // backslash, stand for themselves.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int digits = 1; digits < 3 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7';
                         ++digits)
                        value = value * 8 + (body[++i] - '0');
                    c = char(value & 0xff);
                }
            }
        }
        bytes.push_back(c);
    }
    return bytes;
}

} // namespace

// A comment runs to its line end, which the next turn skips as white.
size_t skipSpace(std::string_view text, size_t pos)
{
    while (pos < text.size()) {
        if (isWhite(text[pos])) {
            ++pos;
        } else if (text[pos] == '%') {
            while (pos < text.size() && text[pos] != '\n' && text[pos] != '\r')
                ++pos;
        } else {
            break;
        }
    }
    return pos;
}

size_t valueEnd(std::string_view text, size_t pos)
{
    return valueEndAt(text, pos, 0);
}

// Splits the top level of a dictionary into decoded keys and value texts viewing into text; nested
// values stay unparsed. Repeated keys are all kept in order, and text after ">>" is ignored.
// Nothing for anything else or for a dictionary that does not close.
std::optional<std::vector<Entry>> dictionaryEntries(std::string_view text)
{
    size_t pos = skipSpace(text, 0);
    if (text.substr(pos, 2) != "<<")
        return std::nullopt;
    std::vector<Entry> entries;
    entries.reserve(8); // most dictionaries a cut reads have fewer entries; one allocation
    pos += 2;
    for (;;) {
        pos = skipBlanks(text, pos);
        if (pos >= text.size())
            return std::nullopt;
        if (text[pos] == '>' && text.substr(pos, 2) == ">>")
            return entries;
        if (text[pos] != '/')
            return std::nullopt;
        const size_t keyEnd = regularEnd(text, pos + 1);
        const size_t valueStart = skipBlanks(text, keyEnd);
        // A key with no value before ">>" fails the whole dictionary here, as ">" cannot start a
        // value.
        const size_t end = valueEndAt(text, valueStart, 0);
        if (end == std::string_view::npos)
            return std::nullopt;
        entries.push_back(
            {decodedName(text.substr(pos + 1, keyEnd - pos - 1)), text.substr(valueStart, end - valueStart)});
        pos = end;
    }
}

// The first entry wins when a key repeats. The empty view means absent, since every scanned value
// has at least one byte.
std::string_view valueOf(const std::vector<Entry> &entries, std::string_view key)
{
    for (const Entry &entry : entries) {
        if (entry.key == key)
            return entry.value;
    }
    return std::string_view();
}

// Item texts as views into text, nested items unparsed; nothing for an array that is malformed or
// does not close.
std::optional<std::vector<std::string_view>> arrayItems(std::string_view text)
{
    size_t pos = skipSpace(text, 0);
    if (pos >= text.size() || text[pos] != '[')
        return std::nullopt;
    std::vector<std::string_view> items;
    items.reserve(8);
    ++pos;
    for (;;) {
        pos = skipBlanks(text, pos);
        if (pos >= text.size())
            return std::nullopt;
        if (text[pos] == ']')
            return items;
        const size_t end = valueEndAt(text, pos, 0);
        if (end == std::string_view::npos)
            return std::nullopt;
        items.push_back(text.substr(pos, end - pos));
        pos = end;
    }
}

// Accepts only a text that is exactly "N G R" with blanks around it.
std::optional<QPDFObjGen> referenceOf(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || !isDigit(text.front()))
        return std::nullopt; // most values asked about are no reference
    const size_t numberEnd = regularEnd(text, 0);
    if (!isUnsignedInteger(text.substr(0, numberEnd)) || referenceEnd(text, numberEnd) != text.size())
        return std::nullopt;
    // Lands on the generation, since referenceEnd() has already checked the shape.
    const size_t generation = skipSpace(text, numberEnd);
    int number = 0, gen = 0;
    const auto parsedNumber = std::from_chars(text.data(), text.data() + numberEnd, number);
    const auto parsedGen = std::from_chars(text.data() + generation, text.data() + text.size(), gen);
    // Object number 0 is refused; a number or generation beyond int fails from_chars().
    if (parsedNumber.ec != std::errc() || parsedGen.ec != std::errc() || number <= 0)
        return std::nullopt;
    return QPDFObjGen(number, gen);
}

std::optional<std::vector<QPDFObjGen>> referencesIn(std::string_view text)
{
    // Token by token, without nesting: a reference may stand anywhere a value
    // may, and only strings and comments can hold text that looks like one.
    std::vector<QPDFObjGen> found;
    size_t pos = skipSpace(text, 0);
    while (pos < text.size()) {
        const char c = text[pos];
        size_t end = pos + 1;
        // A string is skipped whole, so reference-shaped text inside it is never collected.
        if (c == '(') {
            end = literalStringEnd(text, pos);
        } else if (c == '<') {
            const bool dictionary = pos + 1 < text.size() && text[pos + 1] == '<';
            // "<<" is stepped over and its contents scanned as tokens; a single "<" starts a hex
            // string.
            end = dictionary ? pos + 2 : hexStringEnd(text, pos);
        } else if (c == '/') {
            end = regularEnd(text, pos + 1);
        } else if (isRegular(c)) {
            end = regularEnd(text, pos);
            if (isUnsignedInteger(text.substr(pos, end - pos))) {
                const size_t referenceStop = referenceEnd(text, end);
                // "N G R" stood here; all of it is consumed even when referenceOf() refuses it,
                // for example for object 0.
                if (referenceStop != end) {
                    if (const std::optional<QPDFObjGen> id = referenceOf(text.substr(pos, referenceStop - pos)))
                        found.push_back(*id);
                    end = referenceStop;
                }
            }
        }
        // Only a string that does not close gives npos; a stray "]" or ">" is one token.
        if (end == std::string_view::npos)
            return std::nullopt;
        pos = skipSpace(text, end);
    }
    return found;
}

std::optional<double> numberOf(std::string_view text)
{
    text = trimmed(text);
    // from_chars() does not take a leading "+".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || regularEnd(text, 0) != text.size())
        return std::nullopt;
    if (const std::optional<double> plain = plainDecimal(text))
        return plain;
    double value = 0;
    // The fixed format has no exponent: for "1e5" parsing stops after "1" and the end check fails.
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars reads "inf" and "nan" in any format.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Base ten with an optional sign; "3.0" or a value beyond long long fails the end or range check.
std::optional<long long> integerOf(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> stringBytes(std::string_view text)
{
    text = trimmed(text);
    // The text must be one whole value: "(a) (b)" stops after "(a)" and is refused.
    if (text.empty() || valueEnd(text, 0) != text.size())
        return std::nullopt;
    if (text.front() == '(')
        return literalBytes(text.substr(1, text.size() - 2));
    if (text.front() != '<' || text.substr(0, 2) == "<<")
        return std::nullopt;
    std::string bytes;
    int high = -1;
    for (const char c : text.substr(1, text.size() - 2)) {
        const int digit = hexDigit(c);
        if (digit < 0)
            continue;
        // Pairs hex digits, skipping the blanks between them; "<414>" gives 0x41 and then 0x40.
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(char(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0)
        bytes.push_back(char(high * 16)); // an odd last digit is followed by 0
    return bytes;
}

// A single name token; "/" alone gives an empty name.
std::optional<std::string> nameOf(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.front() != '/' || regularEnd(text, 1) != text.size())
        return std::nullopt;
    return decodedName(text.substr(1));
}

// A literal string whose body has no backslash, carriage return or parenthesis is returned as a
// view into text with nothing copied. Anything else is decoded into storage, and the view then
// lasts only while storage keeps that value.
std::optional<std::string_view> stringBytesView(std::string_view text, std::string &storage)
{
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        const std::string_view body = text.substr(1, text.size() - 2);
        if (body.find_first_of("\\\r()") == std::string_view::npos)
            return body;
    }
    std::optional<std::string> bytes = stringBytes(text);
    if (!bytes)
        return std::nullopt;
    storage = std::move(*bytes);
    return std::string_view(storage);
}

// Views into text when the name has no "#" escape; otherwise the decoded name goes to storage.
std::optional<std::string_view> nameView(std::string_view text, std::string &storage)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '/' && regularEnd(text, 1) == text.size()
        && text.find('#') == std::string_view::npos)
        return text.substr(1);
    std::optional<std::string> name = nameOf(text);
    if (!name)
        return std::nullopt;
    storage = std::move(*name);
    return std::string_view(storage);
}

// Compares decoded names, so an escaped byte matches the byte itself.
bool isName(std::string_view text, std::string_view name)
{
    std::string storage;
    const std::optional<std::string_view> decoded = nameView(text, storage);
    return decoded && *decoded == name;
}

// Checks only the first two bytes; whether the dictionary closes is not scanned.
bool isDictionary(std::string_view text)
{
    return trimmed(text).substr(0, 2) == "<<";
}

bool isArray(std::string_view text)
{
    text = trimmed(text);
    return !text.empty() && text.front() == '[';
}

std::string numberText(double value)
{
    // Ten thousandths as a whole number: exact and several times faster than
    // printf, which a cut of thousands of pages and links calls a lot.
    const double scaled = value * 10000.0;
    if (!(scaled > -9e15 && scaled < 9e15)) {
        // PDF has no exponents: a forged box of 1e300 points is written in
        // its 300 digits, so the text is as long as printf says it is.
        std::string text(size_t(std::snprintf(nullptr, 0, "%.4f", value)), '\0');
        std::snprintf(text.data(), text.size() + 1, "%.4f", value);
        return text;
    }
    // Rounds to the nearest ten-thousandth, halves away from zero: 1.23456 scales to 12345.6 and
    // becomes 12346 units, written "1.2346".
    long long units = std::llround(scaled);
    std::string text;
    // A value that rounds to zero writes "0", never "-0".
    if (units < 0) {
        text.push_back('-');
        units = -units;
    }
    text += std::to_string(units / 10000);
    int fraction = int(units % 10000);
    // Trailing zeros are dropped, and a whole number has no point: 2.5 is 25000 units, written
    // "2.5"; 3 is written "3".
    if (fraction != 0) {
        char digits[6] = {'.',
                          char('0' + fraction / 1000),
                          char('0' + fraction / 100 % 10),
                          char('0' + fraction / 10 % 10),
                          char('0' + fraction % 10),
                          '\0'};
        size_t length = 5;
        while (digits[length - 1] == '0')
            --length;
        text.append(digits, length);
    }
    return text;
}

// Puts a backslash before parentheses and backslash, and writes each byte outside printable ASCII
// as three octal digits. The text has no raw line ends, and literalBytes() reads it back to the
// same bytes.
std::string literalStringText(const std::string &bytes)
{
    std::string text = "(";
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            text.push_back('\\');
            text.push_back(c);
        } else if (byte < 32 || byte > 126) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            text += escaped;
        } else {
            text.push_back(c);
        }
    }
    return text + ")";
}

namespace {

void appendNameText(std::string &text, std::string_view name)
{
    text.push_back('/');
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Each byte outside "!" to "~", each delimiter and "#" itself becomes "#" and two hex
        // digits, which decodedName() turns back into the byte.
        if (byte < 33 || byte > 126 || c == '#' || isDelimiter(c)) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            text.push_back('#');
            text.push_back(kHex[byte >> 4]);
            text.push_back(kHex[byte & 15]);
        } else {
            text.push_back(c);
        }
    }
}

} // namespace

std::string nameText(const std::string &name)
{
    std::string text;
    appendNameText(text, name);
    return text;
}

std::string referenceText(QPDFObjGen id)
{
    return std::to_string(id.getObj()) + " " + std::to_string(id.getGen()) + " R";
}

// Writes entries in order, with values verbatim. A key named in replaced gets the replacement at
// its first occurrence, its later repeats are dropped, and an empty replacement removes it.
// Replacements whose keys never appeared are added at the end. For entries /A 1 /B 2 with
// replacements B empty and C 3, the result is "<< /A 1 /C 3 >>".
std::string dictionaryText(const std::vector<Entry> &entries,
                           const std::vector<std::pair<std::string, std::string>> &replaced)
{
    // Appended piece by piece: a cut of a manual writes thousands of them.
    const auto appendEntry = [](std::string &text, std::string_view key, std::string_view value) {
        text.push_back(' ');
        appendNameText(text, key);
        text.push_back(' ');
        text += value;
    };
    std::string text = "<<";
    std::vector<bool> used(replaced.size(), false);
    for (const Entry &entry : entries) {
        size_t i = 0;
        while (i < replaced.size() && replaced[i].first != entry.key)
            ++i;
        if (i == replaced.size()) {
            appendEntry(text, entry.key, entry.value);
        } else if (!used[i]) {
            used[i] = true;
            if (!replaced[i].second.empty())
                appendEntry(text, entry.key, replaced[i].second);
        }
    }
    for (size_t i = 0; i < replaced.size(); ++i) {
        if (!used[i] && !replaced[i].second.empty())
            appendEntry(text, replaced[i].first, replaced[i].second);
    }
    text += " >>";
    return text;
}

} // namespace pdfsyntax
