/*
 * Checks the settings behind BuildSettings::get: the defaults, a load that is refused, and the
 * rewriting of addresses by useServer. They are shared state, so a successful load or a useServer
 * call changes what later calls to get return.
 */
#include <fstream>

#include "EngineFixture.h"
#include "Utils/BuildSettings.h"

namespace {

class BuildSettingsTest : public EngineFixture {};

TEST_F(BuildSettingsTest, DevelopmentSettingsLoadByDefault) {
    const BuildSettings& settings = BuildSettings::get();
    EXPECT_EQ(settings.dbPassPhrase.size(), 12u);
    EXPECT_EQ(settings.packageMask, 90);
}

TEST_F(BuildSettingsTest, AMalformedFileIsRefusedAndTheCurrentSettingsStay) {
    const std::string path = writableDir + "settings.json";
    // Wrong in two ways: keys that the complete file below has are absent, and 300 is more than
    // the 255 a one-byte mask can hold.
    std::ofstream(path) << R"({"download_base_url": "x", "package_mask": 300})";
    // Copied on purpose: a reference would follow a change to the settings and make the last
    // comparison pass regardless.
    const std::string before = BuildSettings::get().downloadBaseUrl;
    EXPECT_FALSE(BuildSettings::load(path));
    EXPECT_TRUE(logged("missing or not"));
    EXPECT_EQ(BuildSettings::get().downloadBaseUrl, before);
}

TEST_F(BuildSettingsTest, UseServerMovesTheAddressesUnderTheDownloadBase) {
    const std::string path = writableDir + "settings.json";
    std::ofstream(path)
        << R"({"download_base_url": "http://10.0.0.1:8080/", "server_time_url": "http://10.0.0.1:8080/api/st",
        "campaign_url": "http://10.0.0.1:8080/campaign/c.zip", "wall_url": "https://wall.example.org/index.html",
        "db_pass_phrase": "abcdefghijkl", "package_mask": 1, "server_time_key": "", "server_time_iv": "",
        "ad_publisher_id": "", "adstir_media_id": "", "crosslane_app_id": "", "db_key_salt": "s",
        "download_failed_message": "m", "save_unreadable_message": "u", "save_failed_message": "f"})";
    ASSERT_TRUE(BuildSettings::load(path));
    // Addresses that begin with the old download base keep their remainder, such as api/st, behind
    // the new one. The wall address has another host and stays as it is.
    BuildSettings::useServer("http://127.0.0.1:40123/");
    const BuildSettings& settings = BuildSettings::get();
    EXPECT_EQ(settings.downloadBaseUrl, "http://127.0.0.1:40123/");
    EXPECT_EQ(settings.serverTimeUrl, "http://127.0.0.1:40123/api/st");
    EXPECT_EQ(settings.campaignUrl, "http://127.0.0.1:40123/campaign/c.zip");
    EXPECT_EQ(settings.wallUrl, "https://wall.example.org/index.html");
}

}  // namespace
