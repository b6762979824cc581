#include "ServerOptions.h"

#include <charconv>
#include <cmath>

namespace {

template <class Number>
bool readNumber(const std::string& text, Number& out) {
    const char* last = text.data() + text.size();
    auto [end, failure] = std::from_chars(text.data(), last, out);
    return failure == std::errc() && end == last;
}

}  // namespace

const char* ServerOptions::usage() {
    return "usage: sparvo-server [--settings FILE] [--root DIR] [--port N] [--timeout SECONDS] [--help]\n"
           "                     [--time-offset SECONDS] [--time-delay SECONDS] [--time-fail] [--time-body "
           "TEXT]\n"
           "                     [--time-file FILE]\n"
           "  --settings FILE        settings file with the server-time key and IV (default: development)\n"
           "  --root DIR             serve the files below DIR\n"
           "  --port N               port on 127.0.0.1; 0 or none picks a free one\n"
           "  --timeout SECONDS      a request must arrive whole within this long, and each write of\n"
           "                         an answer waits at most this long (default 5)\n"
           "  --time-offset SECONDS  shift the time that api/st answers\n"
           "  --time-delay SECONDS   answer api/st only after this long\n"
           "  --time-fail            api/st answers 500\n"
           "  --time-body TEXT       api/st answers 200 with TEXT as the body\n"
           "  --time-file FILE       api/st answers the time (epoch seconds) written in FILE, for a\n"
           "                         client that runs on a clock of its own\n"
           "The first line on standard output is \"listening on http://127.0.0.1:PORT/\".\n"
           "Runs until SIGTERM or SIGINT.\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--time-fail") {
            options.timeFail = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (i + 1 == arguments.size()) {
            error = "unknown option or missing value: " + option;
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        bool valid = true;
        if (option == "--settings") {
            options.settingsPath = value;
        } else if (option == "--root") {
            options.root = value;
        } else if (option == "--port") {
            valid = readNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
        } else if (option == "--timeout") {
            valid = readNumber(value, options.timeoutSeconds) && std::isfinite(options.timeoutSeconds) &&
                    options.timeoutSeconds > 0;
        } else if (option == "--time-offset") {
            valid = readNumber(value, options.timeOffsetSeconds) && std::isfinite(options.timeOffsetSeconds);
        } else if (option == "--time-delay") {
            valid = readNumber(value, options.timeDelaySeconds) && std::isfinite(options.timeDelaySeconds) &&
                    options.timeDelaySeconds >= 0;
        } else if (option == "--time-body") {
            options.timeBody = value;
        } else if (option == "--time-file") {
            options.timeFile = value;
        } else {
            error = "unknown option: " + option;
            return std::nullopt;
        }
        if (!valid) {
            error = "bad value for " + option + ": " + value;
            return std::nullopt;
        }
    }
    return options;
}
