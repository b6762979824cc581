#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The campaign file's JSON text, read into typed records. Every key the selection reads is checked
// for presence and kind before anything is used, so a file of the wrong shape changes nothing.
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

    // Nothing, with the reason in `error`, on a syntax error, a missing key or a value of another
    // kind (texts that should hold a number must hold exactly one).
    static std::optional<CrosslaneFile> read(std::string_view text, std::string& error);

    // The first app with this id; null when there is none.
    const App* findApp(const std::string& id) const;

    std::vector<App> apps;
    std::vector<Campaign> campaigns;  // in file order
};
