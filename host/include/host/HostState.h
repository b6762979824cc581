#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace host {

// What a stand-in host keeps between calls: the device facts it reports and the services the game
// has asked for.
struct HostState {
    struct TextField {
        bool created = false;
        float x = 0, y = 0, width = 0, height = 0;
        std::string text;
        bool visible = false;
        bool keyboardOpen = false;
    };
    struct Notification {
        float delaySeconds = 0;
        std::string text;
    };
    struct AdSpot {
        std::string publisherId;
        std::string mediaId;
        bool fullScreen = false;
        bool shown = false;
        int showCount = 0;
    };

    std::string appVersion = "1.0.0";
    std::set<std::string> installedPackages;
    TextField textField;
    bool notificationsReady = false;
    std::map<int, Notification> notifications;  // by id
    bool nativeAdVisible = false;
    std::map<std::string, AdSpot> adSpots;  // by spot id
    std::vector<std::string> openedUrls;
};

}  // namespace host
