#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program run as a child process with no shell between: the chart's gnuplot, the patch's diff,
// the fitter's candidates, the runner's asset builds.
class ChildProcess {
public:
    // The child's id, or -1 with `error` saying why. Its standard input is /dev/null; its standard
    // output and error go to `outputFile` when one is named.
    static pid_t start(const std::vector<std::string>& argv, const std::string& outputFile,
                       std::string& error);
    // Its exit status once it ended; -1 when it did not exit normally.
    static int wait(pid_t pid);
    // This program's own file, for running itself.
    static std::string self();
    // The program `name` beside this one, or in the build tree's tools folder; empty when absent.
    static std::string sibling(const std::string& name);
};
