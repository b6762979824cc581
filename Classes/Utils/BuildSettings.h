#pragma once

#include <cstdint>
#include <string>

// The build settings: server addresses, the database pass phrase, the package mask, the
// server-time key and IV, the advertising ids. They come from one settings file read at launch;
// nothing secret is written in the code.
class BuildSettings {
public:
    // Loaded from the file given to load(), else from the file named by SPARVO_SETTINGS, else from
    // the development settings among the program's content.
    static const BuildSettings& get();
    // Replaces the current settings; false (and a log line) when the file is missing or malformed.
    static bool load(const std::string& path);
    static std::string developmentSettingsPath();
    // Moves every server address that lies under the download base to `baseUrl` (a folder URL,
    // ending in "/"), keeping its path below the base: the desktop runner's own content server.
    // Addresses elsewhere stay as they are.
    static void useServer(const std::string& baseUrl);

    std::string downloadBaseUrl;
    std::string serverTimeUrl;
    std::string campaignUrl;
    std::string wallUrl;
    std::string dbPassPhrase;
    // Fixed salt of the database key derivation; changing it makes existing saves unreadable.
    std::string dbKeySalt;
    std::uint8_t packageMask = 0;  // one byte, shared with the producer of packages and assets
    std::string serverTimeKeyHex;
    std::string serverTimeIvHex;
    std::string adPublisherId;
    std::string adstirMediaId;
    std::string crosslaneAppId;
    // The largest archive entry (uncompressed) a package or campaign file may hold.
    std::uint64_t zipEntryLimitBytes = 64ull * 1024 * 1024;
    // Shown when a first launch cannot download its packages and the word package that holds the
    // message is not installed yet.
    std::string downloadFailedMessage;
    // Shown when the save cannot be read at launch; the game then stops on the boot screen.
    std::string saveUnreadableMessage;
    // Shown once a run when the progress cannot be saved.
    std::string saveFailedMessage;
};
