#pragma once

#include <string>

// Draws a chart by running gnuplot on a script file, as a child process with no shell between.
class GnuplotChart {
public:
    // Empty when gnuplot ran the script and exited 0, else why not.
    static std::string draw(const std::string& scriptFile, const std::string& program = "gnuplot");
};
