#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// sparvo-server's command line.
struct ServerOptions {
    std::string settingsPath;  // empty: the development settings
    std::string root;          // static files served from here; empty: none
    int port = 0;              // 0: a free port
    double timeOffsetSeconds = 0;
    double timeDelaySeconds = 0;
    double timeoutSeconds = 5;  // for a whole request to arrive, and for each write of an answer
    bool timeFail = false;
    std::optional<std::string> timeBody;
    std::string timeFile;  // api/st answers the seconds written in this file, not the system clock

    // Binds every option to this object's fields.
    void describe(CLI::App& app);
};
