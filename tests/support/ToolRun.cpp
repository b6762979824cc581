/*
 * Runs a shell command and collects its output and exit status.
 */
#include "ToolRun.h"

#include <sys/wait.h>

#include <cstdio>

ToolRun ToolRun::of(const std::string& commandLine) {
    ToolRun result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    // Output is read to its end first, so the tool cannot block on a full pipe.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
