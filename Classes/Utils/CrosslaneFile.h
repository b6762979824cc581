#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picojson {
class value;
}

// The campaign file's JSON text. Reading checks only its frame: an object with the arrays "apps"
// and "campaigns". Each app or campaign is checked, for presence and kind of every key taken from
// it, when it is asked for, so a faulty object costs only what depends on it.
class CrosslaneFile {
public:
    struct App {
        std::string id;
        std::string package;
        double skipFirst = 0;     // launches to skip at first
        double skipInterval = 0;  // seconds between two launches that let campaigns through
    };

    struct Campaign {
        std::string id;
        std::string title;
        std::string text;
        std::string buttonText;
        std::string buttonUrl;
        std::string startDate;  // "%Y-%m-%d %H:%M", local time
        std::string endDate;
        std::string setting;  // "1" switches it on
        std::vector<double> platforms;
        std::vector<std::string> dispatchApps;
        std::string targetId;
        double installedDisplay = 0;  // 1: shown even when the advertised app is installed
    };

    // Nothing, with the reason in `error`, on a syntax error or a frame of another shape.
    static std::optional<CrosslaneFile> read(std::string_view text, std::string& error);

    size_t campaignCount() const;
    // The campaign at this place in file order; nothing, with the reason in `fault`, when it lacks
    // a key or holds a value of another kind (texts that should hold a number must hold exactly one).
    std::optional<Campaign> campaign(size_t index, std::string& fault) const;

    // Whether an app object carries this "_id".
    bool hasApp(const std::string& id) const;
    // The first app object with this "_id", read whole (the own app, whose pacing values are used);
    // nothing, with the reason in `fault`, when there is none or it is faulty.
    std::optional<App> app(const std::string& id, std::string& fault) const;
    // The "package" of the first app object with this "_id": all that an advertised app needs.
    std::optional<std::string> package(const std::string& id, std::string& fault) const;

private:
    std::shared_ptr<const picojson::value> root;
};
