/*
 * Loads scene and timeline files through CSLoader and checks the nodes they give, the messages
 * logged for bad input and how often a file is read. The demo files come from the packaged assets
 * through the installed FileUtils; the others are written by the tests into the writable folder. A
 * broken file gives a null result and a log line, while a missing nested file or an unknown key is
 * logged and the rest still loads. The last test runs a loaded room on a scene and taps its
 * buttons.
 */
#include <engine/CSLoader.h>
#include <engine/FileUtils.h>
#include <engine/ListView.h>
#include <engine/ParticleSystem.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Widget.h>

#include <map>

#include "AssetFixture.h"
#include "Utils/AssetFileReader.h"
#include "Utils/BuildSettings.h"

namespace {

using engine::CSLoader;

class StudioFileTest : public AssetFixture {};

// The expected values are those of the demo room's file and pictures, so an edit to these assets
// has to be followed here.
TEST_F(StudioFileTest, BuildsTheTreeWithKindsGeometryAndPictureSizes) {
    engine::Node* room = CSLoader::createNode("demo/demo_room.csb");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getContentSize(), engine::Size(640, 1133));

    // The cast gives null both when the child is missing and when it is of another kind, so one
    // assertion covers both and stops the test before the pointer is used.
    auto* bg = dynamic_cast<engine::ImageView*>(room->getChildByName("BG"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), engine::Size(640, 1133));  // the picture's pixel size
    auto* item = dynamic_cast<engine::Sprite*>(room->getChildByName("item_right"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(96, 96));
    EXPECT_EQ(item->getRotationSkewY(), 180);
    EXPECT_EQ(item->getOpacity(), 128);
    EXPECT_EQ(item->getLocalZOrder(), 2);

    auto* camera = dynamic_cast<engine::Button*>(room->findChild("//btn_camera"));
    ASSERT_NE(camera, nullptr);
    // Visibility and touch are separate settings: a hidden button still reports touch as enabled.
    EXPECT_FALSE(camera->isVisible());
    EXPECT_TRUE(camera->isTouchEnabled());
    EXPECT_EQ(camera->getContentSize(), engine::Size(200, 80));

    auto* title = dynamic_cast<engine::Text*>(room->getChildByName("Text_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "ルーム");
    EXPECT_EQ(title->getTextColor(), (engine::Color4B{0x10, 0x20, 0x40, 255}));

    auto* list = dynamic_cast<engine::ListView*>(room->getChildByName("ListView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemsMargin(), 10);
    EXPECT_TRUE(list->isTouchEnabled());
    auto* particle = dynamic_cast<engine::ParticleSystem*>(room->getChildByName("kirakira04"));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getDuration(), 1);

    engine::Node* popup = room->getChildByName("csb_popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getLocalZOrder(), 10);
    auto* touchLayer = dynamic_cast<engine::Layout*>(popup->getChildByName("touch"));
    ASSERT_NE(touchLayer, nullptr);
    // The global order lifts the layer above room nodes at global z 0, whatever the local orders
    // are. The popup test at the end depends on it.
    EXPECT_EQ(touchLayer->getGlobalZOrder(), 10);
    EXPECT_EQ(touchLayer->getBackGroundColor(), (engine::Color4B{0, 0, 0, 0x80}));
    EXPECT_NE(dynamic_cast<engine::Button*>(room->findChild("//btn_01")), nullptr);
}

TEST_F(StudioFileTest, ReadsThroughTheOverridableRead) {
    // The packaged file's bytes, taken as they are stored, do not parse. The null result shows
    // that CSLoader reads through the installed instance; a scene kept from an earlier reader
    // would make this load succeed.
    engine::FileUtils::setInstance(std::make_unique<engine::FileUtils>());  // the plain read
    EXPECT_EQ(CSLoader::createNode("demo/demo_room.csb"), nullptr);
    EXPECT_TRUE(logged("demo/demo_room.csb is not a scene description"));
}

TEST_F(StudioFileTest, PackagedFilesAreReadOnceAndTheWritableFolderAtEveryLoad) {
    class CountingReader : public AssetFileReader {
    public:
        using AssetFileReader::AssetFileReader;
        engine::Data getDataFromFile(const std::string& filename) override {
            ++reads[filename];
            return AssetFileReader::getDataFromFile(filename);
        }
        std::map<std::string, int> reads;
    };
    auto owned = std::make_unique<CountingReader>(BuildSettings::get().packageMask);
    // The pointer is taken before the move hands the reader over to FileUtils, and it is valid
    // only while that instance stays installed.
    CountingReader* reader = owned.get();
    engine::FileUtils::setInstance(std::move(owned));
    // Three rounds of a node and a timeline are six loads of one file, so the single read below
    // must serve both kinds.
    for (int load = 0; load < 3; ++load) {
        ASSERT_NE(CSLoader::createNode("demo/demo_timeline.csb"), nullptr);
        ASSERT_NE(CSLoader::createTimeline("demo/demo_timeline.csb"), nullptr);
    }
    // A name that was never read would give 0 here, so the 1 also proves that the loader went
    // through this reader.
    EXPECT_EQ(reader->reads["demo/demo_timeline.csb"], 1);

    const std::string path = writeAsset("again.csb", R"({"size": [10, 10]})");
    EXPECT_EQ(CSLoader::createNode(path)->getContentSize(), engine::Size(10, 10));
    // Same path, new contents: a copy kept from the first load would still give 10 by 10.
    writeAsset("again.csb", R"({"size": [20, 20]})");
    EXPECT_EQ(CSLoader::createNode(path)->getContentSize(), engine::Size(20, 20));
}

TEST_F(StudioFileTest, BadFilesLogAndLoadNothing) {
    struct Case {
        std::string contents;
        const char* logFragment;
    };
    // A million nested objects that are all closed again: the text is well-formed JSON, so only
    // its depth can be the reason for refusing it.
    std::string deeplyNested;
    for (int i = 0; i < 1000000; ++i)
        deeplyNested += "{\"a\":";
    deeplyNested += "1" + std::string(1000000, '}');
    // The cases go from the whole file down to single keys. An empty file counts as unreadable,
    // not as a bad description. Messages about a node begin with its path, such as /a/b for b
    // inside a. The number 1e999 is beyond the range of double, so the parser itself refuses the
    // file.
    const Case cases[] = {
        {"", "cannot read"},
        {"{\"nodes\": [", "is not a scene description"},
        {"[1, 2]", "the top level is not an object"},
        {R"({"nodes": [{"name": "a", "position": "middle"}]})", "/a: \"position\" must be [x, y]"},
        {R"({"nodes": [{"name": "a", "kind": "teapot"}]})", "unknown kind \"teapot\""},
        {R"({"nodes": [{"name": "a", "children": [{"name": "b", "visible": 1}]}]})",
         "/a/b: \"visible\" must be true or false"},
        {R"({"nodes": [{"name": "a", "fill": "red"}]})", "\"fill\" must be a colour"},
        {R"({"nodes": [{"name": "p", "kind": "particle"}]})", "\"file\" must be the particle file"},
        {R"({"nodes": [{"kind": "file", "file": "demo/demo_popup.csb", "children": []}]})",
         "\"children\" must be absent"},
        {R"({"nodes": [7]})", "a node must be an object"},
        {R"({"size": [1e999, 10]})", "is not a scene description"},
        {deeplyNested, "is not a scene description"},
    };
    for (const auto& c : cases) {
        // Cuts the text to 40 characters, as the nested case is six million characters long.
        SCOPED_TRACE(c.contents.substr(0, 40));
        // Several cases expect the same message, so without clearing the log an earlier case could
        // satisfy a later one.
        clearLog();
        // The cases share one file name, which works only because files in the writable folder are
        // read anew at each load.
        const std::string path = writeAsset("bad.csb", c.contents);
        EXPECT_EQ(CSLoader::createNode(path), nullptr);
        EXPECT_TRUE(logged(c.logFragment));
    }
}

TEST_F(StudioFileTest, BadTimelinesLogAndGiveNone) {
    // Among the faults are an animation that ends before it starts (10 to 5), a frame rate of 0, a
    // position given as one number and a keyframe at frame -1. Only the message's prefix is
    // checked, so its wording is free to change.
    const char* cases[] = {
        R"({"animations": {"in": [10, 5]}})",
        R"({"animations": {"in": "all"}})",
        R"({"animations": {"in": [0, 5, "over"]}})",
        R"({"frameRate": 0})",
        R"({"keyframes": {"colour": [[0, 1]]}})",
        R"({"nodes": [{"name": "a", "keyframes": {"position": [[0, 1]]}}]})",
        R"({"nodes": [{"name": "a", "keyframes": {"visible": [[-1, true]]}}]})",
    };
    for (const char* contents : cases) {
        SCOPED_TRACE(contents);
        clearLog();
        EXPECT_EQ(CSLoader::createTimeline(writeAsset("bad.csb", contents)), nullptr);
        EXPECT_TRUE(logged("CSLoader: "));
    }
}

TEST_F(StudioFileTest, NestedFilesThatAreMissingOrIncludeThemselvesLoadAsEmptyNodes) {
    // The file has to contain its own full path, so the path is built first and put between two
    // raw string pieces.
    const std::string self = writableDir + "self.csb";
    writeAsset("self.csb", R"({"nodes": [{"kind": "file", "name": "me", "file": ")" + self + R"("}]})");
    writeAsset("holder.csb", R"({"nodes": [{"kind": "file", "name": "gone", "file": "demo/none.csb"}]})");

    engine::Node* holder = CSLoader::createNode(writableDir + "holder.csb");
    ASSERT_NE(holder, nullptr);
    // The missing file still leaves a node under its name, so code that looks the child up finds
    // it.
    EXPECT_NE(holder->getChildByName("gone"), nullptr);
    EXPECT_TRUE(logged("cannot read demo/none.csb"));

    // Without a limit on nesting this load would never end. The limit cuts it off, logs it and
    // still returns the outer node.
    engine::Node* nested = CSLoader::createNode(self);
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(logged("nests scene files too deeply"));
}

TEST_F(StudioFileTest, UnknownKeysWarnButLoad) {
    // The misspelt key is intended: spelt correctly it would be a valid position and nothing would
    // be logged.
    engine::Node* node =
        CSLoader::createNode(writeAsset("typo.csb", R"({"nodes": [{"name": "a", "posiiton": [1, 2]}]})"));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(logged("/a: unknown key \"posiiton\" ignored"));
}

// A popup's touch layer at global z 10 blocks the room below; its buttons at 11 sit above the layer.
TEST_F(StudioFileTest, PopupFromAFileBlocksTheRoomAndItsButtonsTakeTaps) {
    engine::Scene* scene = runScene();
    engine::Node* room = CSLoader::createNode("demo/demo_room.csb");
    scene->addChild(room);
    std::vector<std::string> clicks;
    for (const char* name : {"btn_album", "//btn_01"}) {
        auto* button = dynamic_cast<engine::Button*>(room->findChild(name));
        ASSERT_NE(button, nullptr);
        // name is copied into the listener because the loop variable changes; the literal it
        // points to lives as long as the program. clicks is captured by reference and collects the
        // taps on both buttons in order.
        button->addClickEventListener([&clicks, name](engine::Ref*) { clicks.push_back(name); });
    }
    engine::Node* popup = room->getChildByName("csb_popup");

    popup->setVisible(true);
    // The album button lies under the popup's layer, so this tap must leave no entry in clicks.
    tap(room->getChildByName("btn_album"));
    tap(room->findChild("//btn_01"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"//btn_01"}));

    // The layer keeps its global z of 10 while hidden, so this checks that an invisible popup no
    // longer takes touches.
    popup->setVisible(false);
    tap(room->getChildByName("btn_album"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"//btn_01", "btn_album"}));
}

}  // namespace
