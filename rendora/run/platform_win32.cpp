#include "rendora/run/platform.h"

#include <io.h>

namespace platform {

namespace {

class SilentReporter : public ProgressReporter
{
public:
    void tick() override
    {
    }
};

} // namespace

WatchedEnd runWatched(const std::function<int(ProgressReporter &)> &work, int, ProgressReporter *relay)
{
    // No child process to watch: the work runs here, and its ticks go
    // straight to the relay.
    SilentReporter silent;
    WatchedEnd end;
    end.kind = WatchedEnd::Kind::Exited;
    end.exitCode = work(relay ? *relay : silent);
    return end;
}

std::FILE *streamOnDuplicate(int handle, const char *mode)
{
    const int duplicate = _dup(handle);
    if (duplicate < 0)
        return nullptr;
    std::FILE *stream = _fdopen(duplicate, mode);
    if (!stream)
        _close(duplicate);
    return stream;
}

bool emptyFile(int handle)
{
    return _chsize_s(handle, 0) == 0 && _lseeki64(handle, 0, SEEK_SET) == 0;
}

std::string reopenPath(int)
{
    return std::string();
}

long readStandardInput(char *buffer, size_t size)
{
    const int got = _read(0, buffer, unsigned(size));
    return got > 0 ? long(got) : 0;
}

void keepLargeBlocksForReuse()
{
    // The Windows heap has no such setting.
}

} // namespace platform
