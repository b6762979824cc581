#pragma once

#include <string>

// One campaign selected for display.
struct CrosslaneInfo {
    std::string id;
    std::string title;
    std::string text;
    std::string buttonText;  // empty when the campaign has none
    std::string buttonUrl;   // empty when the campaign has none
    long startTime = 0;      // seconds since the epoch
    long endTime = 0;
};
