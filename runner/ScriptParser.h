#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptCommand.h"

// The runner's script language: one command a line, blank lines and lines starting with "#" skipped.
class ScriptParser {
public:
    // How long `until` waits when the line gives no bound.
    static constexpr double kDefaultUntilSeconds = 30;
    // No command runs longer: a longer one would spin for as good as ever on the virtual clock.
    static constexpr double kLongestDurationSeconds = 400 * 86400;

    // Whole seconds, minutes, hours or days, or milliseconds: "500ms", "5s", "10m", "2h", "3d".
    static std::optional<double> parseDuration(std::string_view text);

    // The whole script, or nothing and `error` naming the first bad line.
    static std::optional<std::vector<ScriptCommand>> parse(const std::string& script, std::string& error);
    // One line of a script read as it comes, numbered `lineNumber`: no command for a blank or
    // comment line, nothing and `error` for a bad one.
    static std::optional<std::vector<ScriptCommand>> parseLineAt(const std::string& line, int lineNumber,
                                                                 std::string& error);

private:
    static std::optional<ScriptCommand> parseLine(const std::vector<std::string>& words, std::string& error);
};
