/*
 * Checks that settings are there without an explicit load, and that a refused file leaves those in
 * use untouched.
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
    // This must be refused as a whole: if it were applied in part, downloadBaseUrl would turn into
    // "x".
    std::ofstream(path) << R"({"download_base_url": "x", "package_mask": 300})";
    const std::string before = BuildSettings::get().downloadBaseUrl;
    EXPECT_FALSE(BuildSettings::load(path));
    EXPECT_TRUE(logged("missing or not"));
    EXPECT_EQ(BuildSettings::get().downloadBaseUrl, before);
}

}  // namespace
