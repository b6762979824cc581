/*
 * Runs the given program with the script as its single argument, waits for it, and turns a failed
 * start or nonzero result into text.
 */
#include "GnuplotChart.h"

#include "ChildProcess.h"

std::string GnuplotChart::draw(const std::string& scriptFile, const std::string& program) {
    std::string error;
    const pid_t pid = ChildProcess::start({program, scriptFile}, "", error);
    if (pid < 0)
        return error + " (Debian's gnuplot-nox has it)";
    if (ChildProcess::wait(pid) != 0)
        return program + " failed on " + scriptFile + " (its messages are above)";
    return "";
}
