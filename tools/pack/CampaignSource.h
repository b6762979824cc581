#pragma once

#include <optional>
#include <string>

// Reads the readable campaign source ({"apps": [...], "campaigns": [...]}) and checks every key
// the game reads, with the kind of value it expects, before the file is published: a campaign file
// of the wrong shape would be refused by every client. Returns the compact JSON text to deliver,
// or nothing (and a log line).
class CampaignSource {
public:
    static std::optional<std::string> read(const std::string& path, const std::string& ownAppId);
};
