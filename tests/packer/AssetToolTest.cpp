/*
 * Runs the asset tool as a process of its own on picture lists it cannot use, and checks for exit
 * status 1 and a message naming images.json.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "ToolRun.h"
#include "Utils/BuildSettings.h"

namespace {

class AssetToolTest : public EngineFixture {};

TEST_F(AssetToolTest, APictureListThatIsNotUsableJsonFailsTheBuildWithAMessage) {
    // A million nested objects are correct JSON, but a parser that recurses for each level could
    // exhaust its stack. The other list is correct in syntax too, yet 1e999 does not fit a double.
    std::string deeplyNested;
    for (int i = 0; i < 1000000; ++i)
        deeplyNested += "{\"a\":";
    deeplyNested += "1" + std::string(1000000, '}');
    const std::string source = writableDir + "source/";
    std::filesystem::create_directories(source);
    for (const std::string& contents : {std::string(R"({"images": [1e999]})"), deeplyNested}) {
        std::ofstream(source + "images.json", std::ios::trunc) << contents;
        const ToolRun build = ToolRun::of(std::string(SPARVO_ASSETS_TOOL) + " --settings " +
                                          BuildSettings::developmentSettingsPath() + " --source " + source +
                                          " --out " + writableDir + "out");
        // The nested text has 6,000,001 characters, so a failure prints only the first 40.
        EXPECT_EQ(build.status, 1) << contents.substr(0, 40);
        EXPECT_NE(build.output.find("images.json: unreadable JSON"), std::string::npos) << build.output;
    }
}

}  // namespace
