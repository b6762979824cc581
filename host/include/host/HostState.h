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
        std::string placeholder;  // the first text, shown while the field is empty
        bool visible = false;
        bool keyboardOpen = false;
    };
    struct Notification {
        float delaySeconds = 0;
        std::string text;
        double dueAt = 0;  // on the device clock
    };
    struct AdSpot {
        std::string publisherId;
        std::string mediaId;
        bool fullScreen = false;
        int horizontalAlign = 1;  // the kit's enumerations: 0 left, 1 centre, 2 right
        int verticalAlign = 0;    // 0 bottom, any other the top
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
