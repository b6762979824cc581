/*
 * Holds one eventInfo row, with its date and versions as text.
 */
#pragma once

#include <string>

struct EventInfoEntity {
    int id = 0;
    std::string title;
    std::string description;
    std::string endDate;
    std::string iOSVersion;
    std::string androidVersion;
};
