/*
 * Converts between an argument list and the one command line that Windows gives a new process.
 * quote escapes one item, build joins the quoted program and arguments, and split reads a line
 * back by the C runtime's rules. Because quote writes exactly what split undoes, split(build(p,
 * a)) yields p followed by a.
 */
#include "relay/commandline.h"

namespace commandline {

std::string quote(const std::string &item)
{
    std::string quoted = "\"";
    // Backslashes are only counted until the next character shows whether they must be doubled.
    std::string::size_type backslashes = 0;
    for (const char c : item) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // The backslashes before it and the quote itself are escaped.
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // Trailing backslashes stand before the closing quote.
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

std::string build(const std::string &program, const std::vector<std::string> &arguments)
{
    std::string line = quote(program) + ' ';
    for (std::vector<std::string>::size_type i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += quote(arguments[i]);
    }
    return line;
}

std::vector<std::string> split(const std::string &line)
{
    std::vector<std::string> items;
    const std::string::size_type size = line.size();
    std::string::size_type i = 0;
    for (;;) {
        // Separators are skipped here, which also swallows the trailing space that build leaves
        // when there are no arguments.
        while (i < size && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == size)
            return items;

        std::string item;
        bool quoted = false;
        while (i < size) {
            const char c = line[i];
            if (c == '\\') {
                std::string::size_type backslashes = 0;
                while (i < size && line[i] == '\\') {
                    ++backslashes;
                    ++i;
                }
                // Three backslashes before a quote give one backslash and a literal quote; two
                // give one backslash, and the quote then toggles quoting.
                if (i < size && line[i] == '"') {
                    item.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        item += '"';
                        ++i;
                    }
                } else {
                    item.append(backslashes, '\\');
                }
            } else if (c == '"') {
                // For "" outside a section, the first quote opens it and the second closes it
                // unless another quote follows.
                if (quoted && i + 1 < size && line[i + 1] == '"') {
                    item += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else if (!quoted && (c == ' ' || c == '\t')) {
                break;
            } else {
                item += c;
                ++i;
            }
        }
        // Pushed even when empty, so a quoted "" arrives as an empty argument.
        items.push_back(item);
    }
}

} // namespace commandline
