/*
 * Declares the command line on a CLI11 app, with each option writing straight into a ServerOptions
 * field and a validator rejecting bad numbers during parsing. The app keeps references to this
 * object, so it must stay in place until parsing is done.
 */
#include "ServerOptions.h"

#include <charconv>
#include <cmath>

namespace {

// A finite number of seconds; the number conversion alone lets "nan" and "inf" through.
CLI::Validator seconds(bool negativeAllowed) {
    // CLI11 takes an empty string as acceptance and any other as the error message.
    return CLI::Validator(
        [negativeAllowed](const std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            // The whole text must be used up: "5s" converts to 5 but stops before the "s", so it
            // is refused.
            const auto [last, failure] = std::from_chars(text.data(), end, value);
            if (failure != std::errc() || last != end || !std::isfinite(value))
                return "not a finite number of seconds: " + text;
            return value < 0 && !negativeAllowed ? "not a number of seconds from 0 on: " + text : "";
        },
        "");
}

}  // namespace

void ServerOptions::describe(CLI::App& app) {
    app.description("The content and server-time server for development and tests, on 127.0.0.1.");
    app.add_option("--settings", settingsPath,
                   "settings file with the server-time key and IV\n(default: the development settings)")
        ->type_name("FILE");
    app.add_option("--root", root, "serve the files below DIR")->type_name("DIR");
    app.add_option("--port", port, "port on 127.0.0.1; 0 or none picks a free one")
        ->type_name("N")
        ->check(CLI::Range(0, 65535));
    // Two checks are needed: seconds(false) refuses "nan" and "inf" but accepts 0, which
    // PositiveNumber then refuses.
    app.add_option("--timeout", timeoutSeconds,
                   "a request must arrive whole within this long, and each write\nof an answer waits at most "
                   "this long (default 5)")
        ->type_name("SECONDS")
        ->check(seconds(false))
        ->check(CLI::PositiveNumber);
    app.add_option("--time-offset", timeOffsetSeconds, "shift the time that api/st answers")
        ->type_name("SECONDS")
        ->check(seconds(true));
    app.add_option("--time-delay", timeDelaySeconds, "answer api/st only after this long")
        ->type_name("SECONDS")
        ->check(seconds(false));
    app.add_flag("--time-fail", timeFail, "api/st answers 500");
    // Set through a callback so that timeBody stays unset without the option, which keeps "not
    // given" distinct from an empty TEXT.
    app.add_option_function<std::string>(
           "--time-body", [this](const std::string& body) { timeBody = body; },
           "api/st answers 200 with TEXT as the body")
        ->type_name("TEXT");
    app.add_option("--time-file", timeFile,
                   "api/st answers the time (epoch seconds) written in FILE,\n"
                   "for a client that runs on a clock of its own")
        ->type_name("FILE");
    app.footer(
        "The first line on standard output is \"listening on http://127.0.0.1:PORT/\".\n"
        "Runs until SIGTERM or SIGINT.");
}
