#include "relay/platform.h"

#include <windows.h>

#include <vector>

namespace platform {

std::string ownExecutablePath()
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        // A path that fills the buffer was cut short.
        if (length < buffer.size())
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool fileExists(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void debugTrace(const std::string &line)
{
    OutputDebugStringA((line + "\n").c_str());
}

int startAndWait(const std::string &commandLine)
{
    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    // The converter's window, if it opens one, stays hidden.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;

    // CreateProcessA may write into the line, so it gets a copy of its own,
    // sized to the line: a long one is not cut short.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');

    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return -1;

    int result = -1;
    const DWORD waited = WaitForSingleObject(process.hProcess, INFINITE);
    if (waited != WAIT_OBJECT_0) {
        // WAIT_FAILED reads as -1.
        result = static_cast<int>(waited);
    } else {
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.hProcess, &exitCode))
            result = static_cast<int>(exitCode);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

} // namespace platform
