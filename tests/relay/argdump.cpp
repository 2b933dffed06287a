// A stand-in converter for the tests: it writes the arguments it received to
// the file named by ARGDUMP_FILE, each followed by a NUL byte (so that empty
// arguments and line breaks survive), and exits with the code in ARGDUMP_EXIT,
// or dies of SIGTERM (which leaves no core file) when that is "terminate".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (const char *path = std::getenv("ARGDUMP_FILE")) {
        std::FILE *file = std::fopen(path, "wb");
        if (!file)
            return 101;
        for (int i = 1; i < argc; ++i) {
            std::fputs(argv[i], file);
            std::fputc('\0', file);
        }
        if (std::fclose(file) != 0)
            return 102;
    }
    const char *exitCode = std::getenv("ARGDUMP_EXIT");
    if (exitCode && std::strcmp(exitCode, "terminate") == 0)
        std::raise(SIGTERM);
    return exitCode ? std::atoi(exitCode) : 0;
}
