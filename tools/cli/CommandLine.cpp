/*
 * Runs a CLI11 parse and turns the exceptions it throws into an exit status, with the help or the
 * error already printed.
 */
#include "CommandLine.h"

std::optional<int> CommandLine::parse(CLI::App& app, int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end as a usage error.
        out << app.help();
        return kExitHelp;
    } catch (const CLI::ParseError& error) {
        err << app.get_name() << ": " << error.what() << "\n"
            << usageLine(app) << "(" << app.get_name() << " --help lists the options)" << std::endl;
        return kExitUsage;
    }
}

std::string CommandLine::usageLine(const CLI::App& app) {
    std::string line = CLI::Formatter().make_usage(&app, app.get_name());
    // Leading line breaks are dropped; text made of nothing else comes back unchanged.
    const size_t start = line.find_first_not_of('\n');
    return start == std::string::npos ? line : line.substr(start);
}
