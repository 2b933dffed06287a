#pragma once

#include <string>
#include <vector>

// The relay hands its arguments on as one command line, the only form in
// which Windows passes arguments to a new process. The receiving program's C
// runtime splits that line again, so every item is quoted and escaped by the
// same rules the runtime reads it with: each argument then arrives unchanged,
// also one that is empty, holds spaces or `"`, or ends in `\`.
namespace commandline {

// The item in double quotes. Inside them a `"` becomes `\"`, and backslashes
// are doubled exactly where they stand before a `"` (also before the closing
// one); all other backslashes stay single. A program path, which on Windows
// holds neither `"` nor a trailing `\`, comes out merely enclosed in quotes,
// and that is what Windows' own program-name rule reads back.
std::string quote(const std::string &item);

// The quoted program, one space, and the quoted arguments separated by single
// spaces: `"prog" "a" "b"`. With no arguments: the quoted program and a space.
std::string build(const std::string &program, const std::vector<std::string> &arguments);

// The reverse: the items of a command line as the Windows C runtime splits
// it. Spaces and tabs outside quotes separate items; `"` starts and ends a
// quoted section; 2n backslashes before a `"` give n backslashes and the quote
// keeps its meaning, 2n+1 give n backslashes and a literal `"`; other
// backslashes are literal; `""` inside a quoted section is a literal `"`.
// The first item (the program) is read by the same rules.
std::vector<std::string> split(const std::string &line);

} // namespace commandline
