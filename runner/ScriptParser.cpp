/*
 * Turns script text into commands, each checked for its argument count and form before it is
 * handed on. A line is split into words, the verb picks the branch that fills in the command, and
 * the line number and echo text are added last. Errors are worded without a position and get their
 * "line N: " prefix in one place, so whole scripts and lines read one by one report alike. No
 * state is kept between calls.
 */
#include "ScriptParser.h"

#include <charconv>
#include <sstream>

#include "SceneTypeNames.h"

namespace {

using Kind = ScriptCommand::Kind;
using VideoOutcome = host::DesktopHost::VideoOutcome;

constexpr const char* kDurationForm = "a duration like 500ms, 5s, 10m, 2h or 3d";

// The whole text must be the number: "5x" fails because parsing stops before the end, and so do a
// leading space, a "+" and a value too large for T. On "5x" out has already been set to 5, so
// callers must not use it after a false.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Runs of white space count as one break, and a carriage return at the line's end disappears with
// them. Quotes have no meaning, so an argument cannot contain a space.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool takesArguments(const std::vector<std::string>& words, size_t count, const std::string& form,
                    std::string& error) {
    // The verb is itself one of the words, hence the one added to count.
    if (words.size() == count + 1)
        return true;
    error = words[0] + " takes " + form;
    return false;
}

bool readDuration(const std::string& text, double& seconds, std::string& error) {
    const auto parsed = ScriptParser::parseDuration(text);
    if (!parsed) {
        error = "\"" + text + "\" is not " + kDurationForm;
        return false;
    }
    // The limit itself is allowed: "400d" is 34560000 seconds and passes, "401d" does not. On
    // either error seconds keeps the value it had.
    if (*parsed > ScriptParser::kLongestDurationSeconds) {
        error = "\"" + text + "\" is longer than 400 days, the longest a command waits";
        return false;
    }
    seconds = *parsed;
    return true;
}

std::optional<VideoOutcome> videoOutcomeNamed(const std::string& name) {
    if (name == "ok")
        return VideoOutcome::Reward;
    if (name == "fail")
        return VideoOutcome::Fail;
    if (name == "cancel")
        return VideoOutcome::Cancel;
    return std::nullopt;
}

}  // namespace

// The first suffix that fits decides, and a bad number before it ends the search. "500ms" gives
// 500 times 0.001, or 0.5, and "10m" gives 600. The count is unsigned and whole, so "-5s", "1.5s"
// and a bare "s" give nothing. The upper limit is not applied here but in readDuration.
std::optional<double> ScriptParser::parseDuration(std::string_view text) {
    struct Unit {
        std::string_view suffix;
        double seconds;
    };
    // "ms" before "s" and "m", so that the longest suffix wins.
    static constexpr Unit kUnits[] = {{"ms", 0.001}, {"s", 1}, {"m", 60}, {"h", 3600}, {"d", 86400}};
    for (const Unit& unit : kUnits) {
        if (!text.ends_with(unit.suffix))
            continue;
        unsigned long long count = 0;
        if (!parseNumber(text.substr(0, text.size() - unit.suffix.size()), count))
            return std::nullopt;
        return static_cast<double>(count) * unit.seconds;
    }
    return std::nullopt;
}

// Needs at least one word, which parseLineAt makes sure of. The command comes back without its
// line number and echo text, and for the type verb without its target, because those are filled in
// by parseLineAt.
std::optional<ScriptCommand> ScriptParser::parseLine(const std::vector<std::string>& words,
                                                     std::string& error) {
    ScriptCommand command;
    const std::string& verb = words[0];
    if (verb == "wait" || verb == "away") {
        command.kind = verb == "wait" ? Kind::Wait : Kind::Away;
        // The count is checked first, so that words[1] exists when the duration is read.
        if (!takesArguments(words, 1, kDurationForm, error) ||
            !readDuration(words[1], command.seconds, error))
            return std::nullopt;
    } else if (verb == "until") {
        // The default bound is set first and is replaced only when the line ends in a "within"
        // clause.
        command.seconds = kDefaultUntilSeconds;
        const bool bounded = words.size() == 5 && words[3] == "within";
        const bool scene = words.size() > 1 && words[1] == "scene";
        // Three words, or five with "within" as the fourth, are the accepted shapes: "until scene
        // main" or "until scene main within 2m". The count is tested before words[1] is compared,
        // so a lone "until" gets the message instead of reading past the words.
        if ((words.size() != 3 && !bounded) || (!scene && words[1] != "visible")) {
            error = "until takes \"scene TYPE\" or \"visible NAME\" and, if wanted, \"within DURATION\"";
            return std::nullopt;
        }
        if (scene) {
            command.kind = Kind::UntilScene;
            const auto type = SceneTypeNames::parse(words[2]);
            if (!type) {
                error = "unknown scene type \"" + words[2] + "\" (known: " + SceneTypeNames::known() + ")";
                return std::nullopt;
            }
            command.sceneType = *type;
        } else {
            command.kind = Kind::UntilVisible;
            command.target = words[2];
        }
        if (bounded && !readDuration(words[4], command.seconds, error))
            return std::nullopt;
    } else if (verb == "tap" || verb == "screenshot") {
        command.kind = verb == "tap" ? Kind::Tap : Kind::Screenshot;
        if (!takesArguments(words, 1, verb == "tap" ? "a node name or \"//\" path" : "a file name", error))
            return std::nullopt;
        command.target = words[1];
    } else if (verb == "touch") {
        command.kind = Kind::Touch;
        if (!takesArguments(words, 2, "two coordinates, X and Y", error))
            return std::nullopt;
        if (!parseNumber(words[1], command.point.x) || !parseNumber(words[2], command.point.y)) {
            error = "touch takes two numbers, X and Y";
            return std::nullopt;
        }
    } else if (verb == "video") {
        command.kind = Kind::Video;
        // A wrong number of words is treated like an unknown outcome, so one message covers both.
        const auto outcome = words.size() == 2 ? videoOutcomeNamed(words[1]) : std::nullopt;
        if (!outcome) {
            error = "video takes ok, fail or cancel";
            return std::nullopt;
        }
        command.videoOutcome = *outcome;
    } else if (verb == "answer") {
        static constexpr std::pair<const char*, Kind> kPresses[] = {
            {"message", Kind::AnswerMessage},
            {"video", Kind::CloseVideo},
            {"interstitial", Kind::CloseInterstitial}};
        // These three take no code and return at once. With an extra word, as in "answer video 1",
        // none matches and the check below refuses the line.
        for (const auto& [name, kind] : kPresses) {
            if (words.size() == 2 && words[1] == name) {
                command.kind = kind;
                return command;
            }
        }
        if (words.size() != 3 || (words[1] != "review" && words[1] != "share") ||
            !parseNumber(words[2], command.code)) {
            error = "answer takes review or share and a whole number, or message, video or interstitial";
            return std::nullopt;
        }
        command.kind = words[1] == "review" ? Kind::AnswerReview : Kind::AnswerShare;
    } else if (verb == "type") {
        // Only the presence of a text is checked here, since the words no longer show how it was
        // spaced.
        if (words.size() < 2) {
            error = "type takes the text to type";
            return std::nullopt;
        }
        // The text itself, spaces kept, is taken from the line as written.
        command.kind = Kind::Type;
    } else {
        static constexpr std::pair<const char*, Kind> kBare[] = {
            {"background", Kind::Background}, {"foreground", Kind::Foreground},
            {"nodes", Kind::Nodes},           {"read", Kind::Read},
            {"state", Kind::State},           {"quit", Kind::Quit}};
        for (const auto& [name, kind] : kBare) {
            if (verb != name)
                continue;
            if (!takesArguments(words, 0, "nothing more", error))
                return std::nullopt;
            command.kind = kind;
            return command;
        }
        error = "unknown command \"" + verb + "\"";
        return std::nullopt;
    }
    return command;
}

// One bad line discards the whole result, so a script with an error anywhere yields no commands to
// play. Blank and comment lines count towards the line number, which starts at 1.
std::optional<std::vector<ScriptCommand>> ScriptParser::parse(const std::string& script, std::string& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(script);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        auto command = parseLineAt(line, ++lineNumber, error);
        if (!command)
            return std::nullopt;
        commands.insert(commands.end(), command->begin(), command->end());
    }
    return commands;
}

std::optional<std::vector<ScriptCommand>> ScriptParser::parseLineAt(const std::string& line, int lineNumber,
                                                                    std::string& error) {
    const auto words = splitWords(line);
    if (words.empty() || words[0].starts_with('#'))
        return std::vector<ScriptCommand>{};
    std::string lineError;
    auto command = parseLine(words, lineError);
    if (!command) {
        error = "line " + std::to_string(lineNumber) + ": " + lineError;
        return std::nullopt;
    }
    if (command->kind == Kind::Type) {
        // Only white space can stand before the verb, so the first "type" in the line is the verb
        // itself. Adding 5 skips it and the one separator after it: "type  hi" leaves " hi", with
        // the second space kept. At least one more word is known to follow, so the target does not
        // end up empty.
        const size_t verbAt = line.find("type");
        command->target = line.substr(verbAt + 5);
        while (!command->target.empty() && (command->target.back() == '\r' || command->target.back() == ' '))
            command->target.pop_back();
    }
    command->line = lineNumber;
    // The echo is rebuilt with single spaces, so it can differ from a typed text, whose own
    // spacing stays in the target.
    command->text = words[0];
    for (size_t i = 1; i < words.size(); ++i)
        command->text += " " + words[i];
    return std::vector<ScriptCommand>{std::move(*command)};
}
