#pragma once

#include "rendora/run/progressreporter.h"

#include <cstdio>
#include <functional>
#include <string>

// What the converter needs from the operating system besides Qt, and nothing
// more: a child process that runs risky library work under watch, stdio on
// an open file's handle, and standard input read as it comes.
// platform_posix.cpp implements it with fork, a pipe and poll.
// platform_win32.cpp has no watched child yet: it runs the work in
// this process, so there a crash of poppler or qpdf ends the converter and a
// hang is never given up.
namespace platform {

// How work run by runWatched() ended.
struct WatchedEnd
{
    enum class Kind {
        Exited,     // the work returned exitCode
        Crashed,    // it died of a signal; detail names it
        Stalled,    // it did not tick for stallSeconds and was killed
        NotStarted, // no child could be made; detail says why
        Lost,       // the child could not be waited for
    };
    Kind kind = Kind::Lost;
    int exitCode = 0;
    std::string detail; // in the system's encoding
};

// Runs work in a child process and waits for it to end. Each tick of the
// work reaches relay, when given; stallSeconds without one and the child is
// killed. Nothing the work changes in memory reaches the caller, and the
// child ends without running the destructors of what it inherited (the
// caller's temporary files above all).
WatchedEnd runWatched(const std::function<int(ProgressReporter &)> &work, int stallSeconds, ProgressReporter *relay);

// A stdio stream on a duplicate of handle: closing the stream leaves handle
// open, and reports a last write that failed (a full disk). nullptr when
// the duplicate or the stream cannot be made.
std::FILE *streamOnDuplicate(int handle, const char *mode);

// Cuts the open file to nothing and moves its offset to the start.
bool emptyFile(int handle);

// A path that opens the file behind handle again, with an offset of its own
// (a duplicated handle shares it); empty where the system has none.
std::string reopenPath(int handle);

// Waits for what there is of standard input and reads up to `size` bytes of
// it; 0 at its end, and on an error.
long readStandardInput(char *buffer, size_t size);

// Lets the memory allocator keep blocks of a few megabytes (a page's image)
// for reuse instead of handing them back to the system when freed, where it
// can be told so.
void keepLargeBlocksForReuse();

} // namespace platform
