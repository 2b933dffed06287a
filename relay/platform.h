#pragma once

#include <string>

// What the relay needs from the operating system, and nothing more. The
// Windows implementation is the relay as it ships; the POSIX one lets the same
// relay run, and be tested, where the Win32 API does not exist.
namespace platform {

#ifdef _WIN32
constexpr const char *executableSuffix = ".exe";
constexpr const char *pathSeparators = "\\/";
#else
constexpr const char *executableSuffix = "";
constexpr const char *pathSeparators = "/";
#endif

// The full path of the relay's own executable; empty when it cannot be found.
std::string ownExecutablePath();

// True when a file (not a folder) exists at `path`.
bool fileExists(const std::string &path);

// One line to the platform's debugger channel, never to the terminal: the
// converter's own output on the relay's console stays the only text there.
void debugTrace(const std::string &line);

// Starts the command line's program with its arguments, the relay's
// environment and working directory, no window shown, and waits for it
// without a time limit. Returns its exit code, or -1 when it could not be
// started, waited for or asked for its exit code.
int startAndWait(const std::string &commandLine);

} // namespace platform
