#include "relay/commandline.h"
#include "relay/platform.h"

#include <string>
#include <vector>

namespace {

// The converter beside the relay. When it is not there, its bare name lets
// the platform's program search find it.
std::string converterPath()
{
    const std::string name = std::string("rendora") + platform::executableSuffix;
    const std::string own = platform::ownExecutablePath();
    const std::string::size_type separator = own.find_last_of(platform::pathSeparators);
    if (separator == std::string::npos)
        return name;
    const std::string beside = own.substr(0, separator + 1) + name;
    return platform::fileExists(beside) ? beside : name;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string commandLine = commandline::build(converterPath(), arguments);
    platform::debugTrace(commandLine);
    return platform::startAndWait(commandLine);
}
