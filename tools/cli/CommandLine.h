#pragma once

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

// The command-line conventions of every program here: --help prints the help on standard output
// and exits 0; a bad option or value prints what is wrong and the usage line on standard error and
// exits 2.
class CommandLine {
public:
    static constexpr int kExitHelp = 0;
    static constexpr int kExitUsage = 2;

    // Nothing when the program goes on; else the status to exit with, the help or the error printed.
    static std::optional<int> parse(CLI::App& app, int argc, const char* const* argv,
                                    std::ostream& out = std::cout, std::ostream& err = std::cerr);
    // "Usage: NAME [OPTIONS] ...", one line.
    static std::string usageLine(const CLI::App& app);
};
