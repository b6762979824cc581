#pragma once

#include <string>

// One run of a command-line tool of the project: its exit status and what it printed on both
// outputs.
struct ToolRun {
    int status = -1;  // -1 when it did not exit normally
    std::string output;

    // The command line goes through the shell as it stands.
    static ToolRun of(const std::string& commandLine);
};
